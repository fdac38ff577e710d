#!/usr/bin/env bash
# Photographs the progress dialog of a long delete over Kelvo's main window, under a virtual X
# screen, driving the real window with xdotool:
#   scripts/screenshot-progress.sh OUT.png [ARCHIVE]
# ARCHIVE (a copy of it is worked on) should be large: by default the 100,000-member archive of
# build/bench/bench_delete. The members whose names hold "-del" are marked with Mark choice and
# deleted; the screen is photographed over and over while zip runs, and the photograph with the
# most on it (zip's last line shown beside "Action :") is kept, cropped to the program's windows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: screenshot-progress.sh OUT.png [ARCHIVE]"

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
  for _ in $(seq 1 600); do
    "$@" && return 0
    sleep 0.1
  done
  echo "screenshot-progress.sh: timed out waiting for $what" >&2
  return 1
}

visible_windows() {
  x xdotool search --onlyvisible --class '^kelvo$' | while read -r id; do
    eval "$(x xdotool getwindowgeometry --shell "$id")"
    ((WIDTH > 8 && HEIGHT > 8)) && echo "$id"
  done
  return 0
}

count_is() { [[ $(visible_windows | wc -l) -eq $1 ]]; }

# The box around the program's visible windows, as a -crop geometry.
windows_box() {
  local left=100000 top=100000 right=0 bottom=0 id
  for id in $(visible_windows); do
    eval "$(x xdotool getwindowgeometry --shell "$id")"
    ((X < left)) && left=$X
    ((Y < top)) && top=$Y
    ((X + WIDTH > right)) && right=$((X + WIDTH))
    ((Y + HEIGHT > bottom)) && bottom=$((Y + HEIGHT))
  done
  echo "$((right - left))x$((bottom - top))+$left+$top"
}

settled() {
  local previous="$tmp/previous.png" now="$tmp/now.png"
  x import -window root "$previous"
  for _ in $(seq 1 300); do
    sleep 0.5
    x import -window root "$now"
    [[ $(compare -metric AE "$previous" "$now" null: 2>&1 || true) == 0 ]] && return 0
    cp "$now" "$previous"
  done
}

if [[ "${1:-}" == --inside ]]; then
  out=$2 archive=$3 tmp=$4
  "$root/build/kelvo" -i "$tmp/settings" "$archive" >/dev/null 2>&1 &
  kelvo_pid=$!
  wait_for "the main window" bash -c 'xdotool search --onlyvisible --name "^Kelvo" >/dev/null 2>&1'
  main=$(x xdotool search --onlyvisible --name '^Kelvo' | head -n 1)
  settled  # the listing has ended
  x xdotool mousemove 0 0 windowfocus --sync "$main"
  x xdotool key alt+o m c
  wait_for "Mark choice" bash -c 'xdotool search --onlyvisible --name "^Mark choice$" >/dev/null 2>&1'
  dialog=$(x xdotool search --onlyvisible --name '^Mark choice$' | head -n 1)
  x xdotool windowfocus --sync "$dialog" type -- "-del"
  x xdotool key Return
  wait_for "Mark choice to close" count_is 1
  settled
  x xdotool windowfocus --sync "$main" key F7
  wait_for "the question" bash -c 'xdotool search --onlyvisible --name "^Attention !$" >/dev/null 2>&1'
  question=$(x xdotool search --onlyvisible --name '^Attention !$' | head -n 1)
  # With no window manager the question is not given the keyboard by itself; Yes is its default.
  x xdotool windowfocus --sync "$question" key Return
  wait_for "the progress dialog" \
    bash -c 'xdotool search --onlyvisible --name "^Kelvo - Delete Files$" >/dev/null 2>&1'
  box=$(windows_box)
  n=0
  while xdotool search --onlyvisible --name '^Kelvo - Delete Files$' >/dev/null 2>&1; do
    n=$((n + 1))
    import -window root "$tmp/shot-$n.png" 2>/dev/null || true
    sleep 0.2
  done
  # The largest photograph shows the most text; the last two may already miss the dialog.
  best=$(ls -S "$tmp"/shot-*.png | head -n 1)
  convert "$best" -crop "$box" +repage -depth 8 "$out"
  settled
  kill "$kelvo_pid"
  wait "$kelvo_pid" 2>/dev/null || true
  exit 0
fi

out=$(realpath -m "${1:?$usage}")
archive=${2:-$root/build/bench/delete-100k.zip}
[[ -f "$archive" ]] || { echo "no archive $archive: run build/bench/bench_delete once" >&2; exit 1; }
KELVO_SETUP_SCREEN=1 "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target kelvo >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$archive" "$tmp/archive.zip"
mkdir -p "$tmp/settings"
cat >"$tmp/settings/kelvo.ini" <<INI
[Kelvo]
Main_x = u32:20
Main_y = u32:40
Main_cx = u32:660
Main_cy = u32:400
Container = u16:8
INI
xvfb-run -a -s "-screen 0 800x500x24" "$0" --inside "$out" "$tmp/archive.zip" "$tmp"
echo "$out"
