#!/usr/bin/env bash
# Photographs the Add dialog over Kelvo's main window, under a virtual X screen, driving the real
# window with xdotool: an archive is opened (its settings: Changed or new, Add directories,
# LF -> CR LF, compression 3), F5 pressed, a few names typed and two options clicked.
#   scripts/screenshot-add.sh OUT.png
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: screenshot-add.sh OUT.png"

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
  echo "screenshot-add.sh: timed out waiting for $what" >&2
  return 1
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
  x xdotool mousemove 0 0 windowfocus --sync "$main" key F5
  wait_for "the Add dialog" bash -c 'xdotool search --onlyvisible --name "^Add files$" >/dev/null 2>&1'
  dialog=$(x xdotool search --onlyvisible --name '^Add files$' | head -n 1)
  settled
  # The "Files:" field has the focus first; then keys reach the options by their tab order.
  x xdotool windowfocus --sync "$dialog" type -- 'notes.txt "my photos" src/*.cpp'
  # Then by the mouse: "Delete original after adding" and "CR LF -> LF" (places in the dialog's
  # own pixels, for the default font).
  x xdotool mousemove --window "$dialog" --sync 30 89 click 1
  x xdotool mousemove --window "$dialog" --sync 112 228 click 1
  x xdotool mousemove --window "$dialog" --sync 0 0
  settled
  eval "$(x xdotool getwindowgeometry --shell "$dialog")"
  box="${WIDTH}x${HEIGHT}+${X}+${Y}"
  x import -window root "$tmp/all.png"
  convert "$tmp/all.png" -crop "$box" +repage -depth 8 "$out"
  kill "$kelvo_pid"
  wait "$kelvo_pid" 2>/dev/null || true
  exit 0
fi

out=$(realpath -m "${1:?$usage}")
KELVO_SETUP_SCREEN=1 "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target kelvo >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/files" "$tmp/settings"
(cd "$tmp/files" && printf 'a\n' >a.txt && printf 'b\n' >b.txt && zip -q ../archive.zip a.txt b.txt)
# The dialog starts from these options: changed or new, add directories, LF -> CR LF,
# compression 3.
cat >"$tmp/settings/kelvo.ini" <<INI
[Kelvo]
Main_x = u32:20
Main_y = u32:40
Main_cx = u32:660
Main_cy = u32:400
Add = u16:$((0x4A42))
INI
xvfb-run -a -s "-screen 0 900x700x24" "$0" --inside "$out" "$tmp/archive.zip" "$tmp"
echo "$out"
