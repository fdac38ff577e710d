#!/usr/bin/env bash
# Photographs Kelvo's window in each of its four views and puts the four pictures together:
#   scripts/screenshot-views.sh OUT_DIR [ARCHIVE]
# Writes OUT_DIR/view-details.png, view-icon.png, view-name.png, view-text.png and OUT_DIR/views.png
# (the four in a 2 x 2 grid, each under its name). Without ARCHIVE it lists a demo archive of a
# dozen members of several kinds, made here with zip; with --demo-archive OUT.zip it only makes
# that archive.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: screenshot-views.sh OUT_DIR [ARCHIVE] | screenshot-views.sh --demo-archive OUT.zip"

# The demo archive: folder entries, text, HTML, images, an icon, a nested archive, programs,
# a name with blanks. Fixed dates, so each picture shows the same listing.
make_demo_archive() {
  local out work
  out=$(realpath -m "$1")
  work=$(mktemp -d)
  (
    cd "$work"
    mkdir docs images
    for i in $(seq 1 40); do echo "Kelvo demo archive, line $i"; done >README.txt
    {
      echo "<html><body><h1>Index</h1><ul>"
      for i in $(seq 1 200); do echo "<li><a href=\"page$i.html\">Page $i</a></li>"; done
      echo "</ul></body></html>"
    } >docs/index.html
    seq 1 3000 | sed 's/^/Fixed in release /' >"docs/release notes.txt"
    head -c 30000 /dev/urandom >images/photo.jpg
    head -c 9000 /dev/urandom >images/banner.gif
    head -c 1150 /dev/urandom >images/app.ico
    seq 1 800 >numbers.txt
    zip -q backup.zip numbers.txt && rm numbers.txt
    printf '@echo off\r\necho Installing\r\n' >install.cmd
    head -c 5000 /dev/urandom >tool.exe
    seq 1 10000 | awk '{print $1 "," $1 * $1}' >data.csv
    local stamp=202405140930 f
    for f in docs images README.txt docs/* images/* backup.zip install.cmd tool.exe data.csv; do
      touch -t "$stamp" "$f"
      stamp=$((stamp + 101))  # an hour and a minute later
    done
    rm -f "$out"
    zip -q -X "$out" docs/ docs/index.html "docs/release notes.txt" images/ images/photo.jpg \
      images/banner.gif images/app.ico README.txt backup.zip install.cmd tool.exe data.csv
  )
  rm -rf "$work"
}

if [[ "${1:-}" == --demo-archive ]]; then
  make_demo_archive "${2:?$usage}"
  exit 0
fi

out_dir=$(realpath -m "${1:?$usage}")
mkdir -p "$out_dir"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
archive=${2:-}
if [[ -z "$archive" ]]; then
  archive="$tmp/demo.zip"
  make_demo_archive "$archive"
fi

# The Container word: bits 0-2 the view, bit 3 the icon column of the details view.
views=(details icon name text)
labels=("Details view" "Icon view" "Name view" "Text view")
pictures=()
for i in 0 1 2 3; do
  settings="$tmp/settings-${views[$i]}"
  mkdir -p "$settings"
  cat >"$settings/kelvo.ini" <<EOF
[Kelvo]
Main_x = u32:20
Main_y = u32:40
Main_cx = u32:660
Main_cy = u32:400
Container = u16:$((i | 8))
EOF
  picture="$out_dir/view-${views[$i]}.png"
  "$root/scripts/screenshot.sh" "$picture" -i "$settings" "$archive" >/dev/null
  pictures+=(-label "${labels[$i]}" "$picture")
done

montage "${pictures[@]}" -tile 2x2 -geometry +6+6 -pointsize 16 -background white -depth 8 \
  "$out_dir/views.png"
echo "$out_dir/views.png"
