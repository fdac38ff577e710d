#!/usr/bin/env bash
# Photographs three of Kelvo's windows under a virtual X screen, driving the real window with
# xdotool:
#   scripts/screenshot-dialogs.sh OUT_DIR [ARCHIVE]
# Writes OUT_DIR/popup.png (the container's pop-up menu, from a right click on an empty part of
# the container), OUT_DIR/product-info.png (Help > Product information, over the main window) and
# OUT_DIR/tooltip.png (the tooltip of the toolbar's Extract button, the pointer resting on it).
# Without ARCHIVE it lists the demo archive of scripts/screenshot-views.sh. Each picture is the
# screen cropped to the program's windows; without a window manager they have no title bars.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: screenshot-dialogs.sh OUT_DIR [ARCHIVE]"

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
  echo "screenshot-dialogs.sh: timed out waiting for $what" >&2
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

# How colourful the top left corner of window $2 is in photograph $1 (mean saturation, 0 to 1:
# 0 with the grey icon, about 0.05 with the coloured one).
corner_saturation() {
  eval "$(x xdotool getwindowgeometry --shell "$2")"
  convert "$1" -crop "90x80+$X+$Y" -colorspace HSL -channel G -separate +channel \
    -format '%[fx:mean]' info:
}

# Starts Kelvo with settings directory $1 and waits for its main window; sets kelvo_pid, main.
# Kelvo ends at once when the screen refuses it, and is started again then.
start_kelvo() {
  for _ in $(seq 1 5); do
    "$root/build/kelvo" -i "$1" "$archive" >/dev/null 2>&1 &
    kelvo_pid=$!
    wait_for "the main window" main_window_or_end || return 1
    kill -0 "$kelvo_pid" 2>/dev/null && break
  done
  main=$(x xdotool search --onlyvisible --name '^Kelvo' | head -n 1)
  wait_for "the main window alone" count_is 1
}

main_window_or_end() {
  xdotool search --onlyvisible --name '^Kelvo' >/dev/null 2>&1 || ! kill -0 "$kelvo_pid" 2>/dev/null
}

stop_kelvo() {
  kill "$kelvo_pid"
  wait "$kelvo_pid" 2>/dev/null || true
}

# The pop-up menu. The menu opens where the display last saw the pointer move, and it sees no moves
# over the container, so the pointer comes in over the status line just below the place clicked.
# The main window stands on the bottom of the screen, so the menu, kept on the screen, ends at the
# window's bottom edge.
photograph_popup() {
  start_kelvo "$tmp/settings-popup"
  photograph_settled "$tmp/screen.png"
  eval "$(x xdotool getwindowgeometry --shell "$main")"
  local left=$((X + WIDTH * 3 / 4)) top=$((Y + HEIGHT - 14))
  x xdotool mousemove "$left" "$top"
  x xdotool mousemove "$left" $((top - 36)) click 3
  wait_for "the pop-up menu" count_is 2
  photograph_settled "$tmp/screen.png"
  crop_to_windows "$tmp/screen.png" "$out_dir/popup.png"
  x xdotool key Escape
  wait_for "the pop-up menu to close" count_is 1
  stop_kelvo
}

# Product information, opened from the keyboard: Alt+H, then P. Its icon blinks between colour and
# grey; the photograph is taken while it shows in colour.
photograph_product_info() {
  start_kelvo "$tmp/settings-dialog"
  photograph_settled "$tmp/screen.png"
  x xdotool mousemove 0 0 windowfocus --sync "$main"
  x xdotool key alt+h
  wait_for "the Help menu" count_is 2
  x xdotool key p
  wait_for "the product information" \
    bash -c 'xdotool search --onlyvisible --name "^Product Information$" >/dev/null 2>&1'
  local dialog best=0 saturation
  dialog=$(x xdotool search --onlyvisible --name '^Product Information$' | head -n 1)
  wait_for "the Help menu to close" count_is 2
  for _ in $(seq 1 30); do
    photograph_settled "$tmp/shot.png"
    saturation=$(corner_saturation "$tmp/shot.png" "$dialog")
    if awk -v s="$saturation" -v b="$best" 'BEGIN { exit !(s > b) }'; then
      best=$saturation
      cp "$tmp/shot.png" "$tmp/screen.png"
    fi
    awk -v s="$saturation" 'BEGIN { exit !(s > 0.02) }' && break
  done
  crop_to_windows "$tmp/screen.png" "$out_dir/product-info.png"
  # With no window manager the dialog is not given the keyboard by itself.
  x xdotool windowfocus --sync "$dialog" key Return
  wait_for "the product information to close" count_is 1
  stop_kelvo
}

# The Extract button's tooltip: the pointer comes to rest on the button (x 165 to 197 in the
# client, below the menu bar) and the tooltip opens as a window of its own.
photograph_tooltip() {
  start_kelvo "$tmp/settings-tooltip"
  photograph_settled "$tmp/screen.png"
  eval "$(x xdotool getwindowgeometry --shell "$main")"
  # Qt shows tooltips in the active window only; without a window manager nothing activates it.
  x xdotool windowfocus --sync "$main"
  x xdotool mousemove $((X + 170)) $((Y + 40))
  x xdotool mousemove $((X + 180)) $((Y + 45))
  wait_for "the tooltip" count_is 2
  photograph_settled "$tmp/screen.png"
  crop_to_windows "$tmp/screen.png" "$out_dir/tooltip.png"
  x xdotool mousemove 0 0
  stop_kelvo
}

if [[ "${1:-}" == --inside ]]; then
  # Run by the outer part under the virtual screen: --inside OUT_DIR ARCHIVE TMP
  out_dir=$2 archive=$3 tmp=$4
  photograph_popup
  photograph_product_info
  photograph_tooltip
  exit 0
fi

out_dir=$(realpath -m "${1:?$usage}")
mkdir -p "$out_dir"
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

# The window's place counts up from the bottom of the screen. Container 8: the details view with
# its icon column.
write_settings() {
  mkdir -p "$1"
  cat >"$1/kelvo.ini" <<EOF
[Kelvo]
Main_x = u32:20
Main_y = u32:$2
Main_cx = u32:660
Main_cy = u32:400
Container = u16:8
EOF
}
write_settings "$tmp/settings-popup" 0
write_settings "$tmp/settings-dialog" 40
write_settings "$tmp/settings-tooltip" 40

xvfb-run -a -s "-screen 0 800x500x24" "$0" --inside "$out_dir" "$archive" "$tmp"
echo "$out_dir/popup.png"
echo "$out_dir/product-info.png"
echo "$out_dir/tooltip.png"
