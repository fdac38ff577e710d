#!/usr/bin/env bash
# Photographs the member viewer with a member shown, and the comment editor with its Edit menu
# open, under a virtual X screen, driving the real window with xdotool:
#   scripts/screenshot-viewer.sh OUT_DIR
# Writes OUT_DIR/viewer.png and OUT_DIR/comment-editor.png, from a demo archive made here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: screenshot-viewer.sh OUT_DIR"

x() {
  for _ in $(seq 1 30); do
    "$@" 2>/dev/null && return 0
    sleep 0.1
  done
  "$@"
}

wait_for() {
  local what=$1
  shift
  for _ in $(seq 1 300); do
    "$@" && return 0
    sleep 0.1
  done
  echo "screenshot-viewer.sh: timed out waiting for $what" >&2
  return 1
}

shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# Waits until two photographs of the screen half a second apart are the same.
settled() {
  local previous="$tmp/previous.png" now="$tmp/now.png"
  x import -window root "$previous"
  for _ in $(seq 1 60); do
    sleep 0.5
    x import -window root "$now"
    [[ $(compare -metric AE "$previous" "$now" null: 2>&1 || true) == 0 ]] && return 0
    cp "$now" "$previous"
  done
}

# The window's box as a -crop geometry.
box_of() {
  eval "$(x xdotool getwindowgeometry --shell "$1")"
  echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}

if [[ "${1:-}" == --inside ]]; then
  out_dir=$2 archive=$3 tmp=$4
  "$root/build/kelvo" -i "$tmp/settings" "$archive" >/dev/null 2>&1 &
  kelvo_pid=$!
  wait_for "the main window" shown '^Kelvo'
  main=$(x xdotool search --onlyvisible --name '^Kelvo' | head -n 1)
  settled  # the listing has ended
  # Options > Mark > Mark all, then View (F8).
  x xdotool mousemove 0 0 windowfocus --sync "$main" key alt+o m m
  settled
  x xdotool windowfocus --sync "$main" key F8
  wait_for "the viewer" shown '^View 1 - '
  viewer=$(x xdotool search --onlyvisible --name '^View 1 - ' | head -n 1)
  settled
  x import -window root "$tmp/viewer-screen.png"
  convert "$tmp/viewer-screen.png" -crop "$(box_of "$viewer")" +repage -depth 8 \
    "$out_dir/viewer.png"

  # Edit > Edit Comment, then the editor's Edit menu.
  x xdotool windowfocus --sync "$main" key alt+e c
  wait_for "the comment editor" shown '^Edit Comment - '
  editor=$(x xdotool search --onlyvisible --name '^Edit Comment - ' | head -n 1)
  x xdotool windowraise "$editor"
  settled
  x xdotool windowfocus --sync "$editor" key alt+e
  settled
  x import -window root "$tmp/editor-screen.png"
  convert "$tmp/editor-screen.png" -crop "$(box_of "$editor")" +repage -depth 8 \
    "$out_dir/comment-editor.png"
  kill "$kelvo_pid"
  wait "$kelvo_pid" 2>/dev/null || true
  exit 0
fi

out_dir=$(realpath -m "${1:?$usage}")
mkdir -p "$out_dir"
KELVO_SETUP_SCREEN=1 "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target kelvo >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(
  cd "$tmp"
  mkdir docs
  {
    echo "Kelvo demo archive"
    echo "=================="
    echo
    echo "This archive holds a few files to show the member viewer."
    echo "Mark members in the main window and press F8 to read them here;"
    echo "select text and press Clipboard to copy it."
    echo
    for i in $(seq 1 30); do printf 'Line %2d: Größe, naïve café, 日本語 text\r\n' "$i"; done
  } >README.txt
  seq 1 300 | sed 's/^/Fixed in release /' >"docs/release notes.txt"
  touch -t 202405140930 README.txt "docs/release notes.txt"
  zip -q -X demo.zip README.txt "docs/release notes.txt"
  printf 'Kelvo demo archive\nMade for the pictures of the README.\nÄnderungen: keine.\n' |
    zip -q -z demo.zip
)
mkdir -p "$tmp/settings"
cat >"$tmp/settings/kelvo.ini" <<INI
[Kelvo]
Main_x = u32:20
Main_y = u32:40
Main_cx = u32:660
Main_cy = u32:400
View1_x = u32:60
View1_y = u32:30
View1_cx = u32:620
View1_cy = u32:400
Comment_x = u32:100
Comment_y = u32:60
Comment_cx = u32:520
Comment_cy = u32:300
Container = u16:8
INI
xvfb-run -a -s "-screen 0 800x500x24" "$0" --inside "$out_dir" "$tmp/demo.zip" "$tmp"
echo "$out_dir/viewer.png"
echo "$out_dir/comment-editor.png"
