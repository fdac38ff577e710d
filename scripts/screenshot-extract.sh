#!/usr/bin/env bash
# Photographs the Extract dialog in the real window under a virtual X screen, driving it with
# xdotool as a user would: an archive opened, its members marked (Options > Mark > Mark all), then F6.
#   scripts/screenshot-extract.sh [OUT_FILE] [ARCHIVE]
# OUT_FILE defaults to docs/screens/extract-dialog.png. Without ARCHIVE it lists the demo archive
# of scripts/screenshot-views.sh. The picture is the screen cropped to the program's windows;
# without a window manager they have no title bars.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Runs an X client again while it fails: a busy virtual screen now and then refuses a connection.
x() {
  for _ in $(seq 1 30); do
    "$@" 2>/dev/null && return 0
    sleep 0.1
  done
  "$@"
}

# Polls until the command succeeds; fails after about ten seconds.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 1 100); do
    "$@" && return 0
    sleep 0.1
  done
  echo "screenshot-extract.sh: timed out waiting for $what" >&2
  return 1
}

# The program's windows that are on the screen, one X id a line.
visible_windows() {
  x xdotool search --onlyvisible --class '^kelvo$' | while read -r id; do
    # Qt's 1 x 1 helper window is mapped too: only windows of some size count.
    eval "$(x xdotool getwindowgeometry --shell "$id")"
    ((WIDTH > 8 && HEIGHT > 8)) && echo "$id"
  done
  return 0
}

count_is() { [[ $(visible_windows | wc -l) -eq $1 ]]; }

# Photographs the whole screen to $1 once two photographs in a row are the same (painting done).
photograph_settled() {
  local out=$1 previous="$tmp/previous.png"
  x import -window root "$previous"
  for _ in $(seq 1 50); do
    sleep 0.1
    x import -window root "$out"
    [[ $(compare -metric AE "$previous" "$out" null: 2>&1 || true) == 0 ]] && return 0
    cp "$out" "$previous"
  done
  return 0
}

# Crops the screen photograph $1 to the box around the program's visible windows, into $2.
crop_to_windows() {
  local left=100000 top=100000 right=0 bottom=0 id
  for id in $(visible_windows); do
    eval "$(x xdotool getwindowgeometry --shell "$id")"
    ((X < left)) && left=$X
    ((Y < top)) && top=$Y
    ((X + WIDTH > right)) && right=$((X + WIDTH))
    ((Y + HEIGHT > bottom)) && bottom=$((Y + HEIGHT))
  done
  convert "$1" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage -depth 8 "$2"
}

main_window_or_end() {
  xdotool search --onlyvisible --name '^Kelvo' >/dev/null 2>&1 || ! kill -0 "$kelvo_pid" 2>/dev/null
}

extract_dialog_shown() {
  xdotool search --onlyvisible --name '^Extract files$' >/dev/null 2>&1
}

if [[ "${1:-}" == --inside ]]; then
  # Run by the outer part under the virtual screen: --inside OUT_FILE ARCHIVE TMP
  out=$2 archive=$3 tmp=$4
  # Kelvo ends at once when the screen refuses it, and is started again then.
  for _ in $(seq 1 5); do
    "$root/build/kelvo" -i "$tmp/settings" "$archive" >/dev/null 2>&1 &
    kelvo_pid=$!
    wait_for "the main window" main_window_or_end
    kill -0 "$kelvo_pid" 2>/dev/null && break
  done
  main=$(x xdotool search --onlyvisible --name '^Kelvo' | head -n 1)
  wait_for "the main window alone" count_is 1
  photograph_settled "$tmp/screen.png"
  x xdotool mousemove 0 0 windowfocus --sync "$main"
  x xdotool key alt+o
  wait_for "the Options menu" count_is 2
  x xdotool key m
  wait_for "the Mark menu" count_is 3
  x xdotool key m
  wait_for "the menus to close" count_is 1
  x xdotool key F6
  wait_for "the Extract dialog" extract_dialog_shown
  photograph_settled "$tmp/screen.png"
  crop_to_windows "$tmp/screen.png" "$out"
  dialog=$(x xdotool search --onlyvisible --name '^Extract files$' | head -n 1)
  x xdotool windowfocus --sync "$dialog" key Escape
  wait_for "the Extract dialog to close" count_is 1
  kill "$kelvo_pid"
  wait "$kelvo_pid" 2>/dev/null || true
  exit 0
fi

out=$(realpath -m "${1:-$root/docs/screens/extract-dialog.png}")
mkdir -p "$(dirname "$out")"
KELVO_SETUP_SCREEN=1 "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target kelvo >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
archive=${2:-}
if [[ -z "$archive" ]]; then
  archive="$tmp/demo.zip"
  "$root/scripts/screenshot-views.sh" --demo-archive "$archive"
fi
archive=$(realpath "$archive")

# The main window counts up from the bottom of the screen; the Extract dialog offers a target
# and starts from overwrite "Always" and "Create directory with name of archive".
mkdir -p "$tmp/settings"
cat >"$tmp/settings/kelvo.ini" <<EOF
[Kelvo]
Main_x = u32:20
Main_y = u32:40
Main_cx = u32:660
Main_cy = u32:400
Container = u16:8
szTarget = "/home/user/Extracted"
Extract = u8:41
EOF

xvfb-run -a -s "-screen 0 800x500x24" "$0" --inside "$out" "$archive" "$tmp"
echo "$out"
