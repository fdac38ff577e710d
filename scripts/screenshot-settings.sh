#!/usr/bin/env bash
# Photographs the settings notebook (File > Settings) on each of its five pages under a virtual X
# screen, driving the real window with xdotool:
#   scripts/screenshot-settings.sh OUT_DIR [ARCHIVE]
# Writes OUT_DIR/settings-setup.png, settings-container.png, settings-add.png,
# settings-extract.png and settings-dragdrop.png: the screen cropped to the notebook's dialog. The
# notebook is opened from the keyboard (Alt+F, S) and each page brought on top by its tab's
# mnemonic (Alt+S, C, A, E, D). Without ARCHIVE it lists the demo archive of
# scripts/screenshot-views.sh. Without a window manager the pictures have no title bars.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: screenshot-settings.sh OUT_DIR [ARCHIVE]"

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
  echo "screenshot-settings.sh: timed out waiting for $what" >&2
  return 1
}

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

# Crops the screen photograph $1 to window $3, into $2.
crop_to_window() {
  eval "$(x xdotool getwindowgeometry --shell "$3")"
  convert "$1" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage -depth 8 "$2"
}

main_window_or_end() {
  xdotool search --onlyvisible --name '^Kelvo' >/dev/null 2>&1 || ! kill -0 "$kelvo_pid" 2>/dev/null
}

notebook_open() {
  xdotool search --onlyvisible --name '^Save Settings$' >/dev/null 2>&1
}

# Starts Kelvo and waits for its main window; sets kelvo_pid and main. Kelvo ends at once when
# the screen refuses it, and is started again then.
start_kelvo() {
  for _ in $(seq 1 5); do
    "$root/build/kelvo" -i "$tmp/settings" "$archive" >/dev/null 2>&1 &
    kelvo_pid=$!
    wait_for "the main window" main_window_or_end || return 1
    kill -0 "$kelvo_pid" 2>/dev/null && break
  done
  main=$(x xdotool search --onlyvisible --name '^Kelvo' | head -n 1)
}

photograph_pages() {
  start_kelvo
  photograph_settled "$tmp/screen.png"
  x xdotool mousemove 0 0 windowfocus --sync "$main"
  x xdotool key alt+f
  sleep 0.3
  x xdotool key s
  wait_for "the settings notebook" notebook_open
  local dialog page key
  dialog=$(x xdotool search --onlyvisible --name '^Save Settings$' | head -n 1)
  # With no window manager the dialog is not given the keyboard by itself.
  x xdotool windowfocus --sync "$dialog"
  for page in setup:s container:c add:a extract:e dragdrop:d; do
    key=${page#*:}
    x xdotool windowfocus --sync "$dialog" key "alt+$key"
    sleep 0.3
    photograph_settled "$tmp/screen.png"
    crop_to_window "$tmp/screen.png" "$out_dir/settings-${page%%:*}.png" "$dialog"
  done
  x xdotool windowfocus --sync "$dialog" key Escape
  wait_for "the notebook to close" bash -c '! xdotool search --onlyvisible --name "^Save Settings$" >/dev/null 2>&1'
  kill "$kelvo_pid"
  wait "$kelvo_pid" 2>/dev/null || true
}

if [[ "${1:-}" == --inside ]]; then
  # Run by the outer part under the virtual screen: --inside OUT_DIR ARCHIVE TMP
  out_dir=$2 archive=$3 tmp=$4
  photograph_pages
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

# Paths to show on the Setup and Extract pages; the main window low on the screen, the notebook
# opening over it.
mkdir -p "$tmp/settings"
cat >"$tmp/settings/kelvo.ini" <<EOF
[Kelvo]
Main_x = u32:20
Main_y = u32:40
Main_cx = u32:660
Main_cy = u32:400
szWork = "/home/user/archives"
szSource = "/home/user/documents"
szTarget = "/home/user/unpacked"
EOF

xvfb-run -a -s "-screen 0 900x600x24" "$0" --inside "$out_dir" "$archive" "$tmp"
for page in setup container add extract dragdrop; do
  echo "$out_dir/settings-$page.png"
done
