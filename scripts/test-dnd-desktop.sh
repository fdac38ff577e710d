#!/usr/bin/env bash
# Drag and drop between Kelvo and a file manager, in a real X session on a virtual screen:
#   scripts/test-dnd-desktop.sh [BUILD_DIR]
# The file manager is tests/tools/dnd_peer. Files dragged onto Kelvo's list are added; a .zip
# dropped opens; marked members dragged out onto a Direct Save target land in its folder; the
# same through the extract service's D-Bus call (made with gdbus). xdotool moves the pointer in
# small steps, as a hand does. Exits 77 (skipped) when the X or D-Bus tools are missing.
# KELVO_DND_PICTURE=FILE.png photographs the screen while members are dragged over the target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")

if [[ -z "${KELVO_DND_INNER:-}" ]]; then
  for tool in xvfb-run xauth xdotool dbus-run-session gdbus zip unzip; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
      exit 77
    fi
  done
  for program in "$build/kelvo" "$build/tests/tools/dnd_peer"; do
    [[ -x "$program" ]] || { echo "not built: $program" >&2; exit 1; }
  done
  export KELVO_DND_INNER=1
  exec xvfb-run -a -s "-screen 0 1024x640x24" dbus-run-session -- "$0" "$build"
fi

# ---- inside the X session and the bus -----------------------------------------------------------
kelvo="$build/kelvo"
peer="$build/tests/tools/dnd_peer"
work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=xcb LC_ALL=en_US.UTF-8

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$work"/*.log; do
    [[ -s "$log" ]] && { echo "--- $(basename "$log")" >&2; tail -n 20 "$log" >&2; }
  done
  if [[ -n "${KELVO_DND_FAILSHOT:-}" ]] && command -v import >/dev/null; then
    import -window root "$KELVO_DND_FAILSHOT" || true
  fi
  exit 1
}

# shellcheck source=lib/desktop-wait.sh
source "$root/scripts/lib/desktop-wait.sh"

# Sets X, Y (the centre) and W, H of a window.
centre_of() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  cx=$((X + WIDTH / 2))
  cy=$((Y + HEIGHT / 2))
  wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
}

# Presses at (x1, y1), moves in small steps to (x2, y2) and lets go, with KEY held if given.
# The pauses between steps pace the motion as a hand would; nothing waits on them.
drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 key=${5:-} picture=${6:-} i steps=40
  xdotool mousemove "$x1" "$y1"
  sleep 0.1
  [[ -n "$key" ]] && xdotool keydown "$key"
  xdotool mousedown 1
  for ((i = 1; i <= steps; i++)); do
    xdotool mousemove $((x1 + (x2 - x1) * i / steps)) $((y1 + (y2 - y1) * i / steps))
    sleep 0.03
  done
  # Wiggle over the target so it has answered the last position before the drop.
  for i in 1 2 3 4; do
    xdotool mousemove $((x2 + i % 2)) "$y2"
    sleep 0.1
  done
  if [[ -n "$picture" ]]; then
    import -window root "$picture"
  fi
  xdotool mouseup 1
  [[ -n "$key" ]] && xdotool keyup "$key"
  sleep 0.1
}

# Starts the peer, waits until its window is up; its output goes to $work/NAME.log.
start_peer() {
  local name=$1
  shift
  "$peer" "$@" --caption "$name" >"$work/$name.log" 2>&1 &
  pids+=($!)
  wait_for 20 grep -q READY "$work/$name.log" || fail "$name did not start"
  wait_for 20 has_window "^$name\$" || fail "no window for $name"
}

stop_last() {
  local pid=${pids[-1]}
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  unset 'pids[-1]'
}

members_of() { unzip -Z1 "$1" 2>/dev/null | sort; }
has_members() {
  local archive=$1 name
  shift
  for name in "$@"; do members_of "$archive" | grep -qxF -- "$name" || return 1; done
}
title_has() { xdotool getwindowname "$(window_of '^Kelvo')" 2>/dev/null | grep -qF -- "$1"; }
same_files() {
  local from=$1 to=$2 name
  shift 2
  for name in "$@"; do cmp -s "$from/$name" "$to/$name" || return 1; done
}

# ---- the fixture: archives, files and a profile --------------------------------------------------
mkdir -p "$work/src" "$work/more" "$work/settings" "$work/out-directsave" "$work/out-dbus"
printf 'first member\n' >"$work/src/a b.txt"
printf 'percent, hash, umlaut\n' >"$work/src/50% #1 ä.txt"
head -c 20000 /dev/urandom >"$work/src/data.bin"
(cd "$work/src" && zip -q -X ../demo.zip "a b.txt" "50% #1 ä.txt" data.bin)
printf 'added by a drop\n' >"$work/more/dropped one.txt"
printf 'and another\n' >"$work/more/two.txt"
printf 'second archive\n' >"$work/more/inside.txt"
(cd "$work/more" && zip -q -X ../second.zip inside.txt)
cp "$work/second.zip" "$work/more/Second.ZIP"
# Dialogs for drops are off, added files keep no path, existing files are overwritten; details view.
cat >"$work/settings/kelvo.ini" <<INI
[Kelvo]
Main_x = u32:10
Main_y = u32:60
Main_cx = u32:560
Main_cy = u32:420
Container = u16:8
Add = u16:1152
Extract = u8:8
INI

# ---- the platform's drag out alone: the folder a target names comes back ---------------------------
start_peer offer offer --place 20,60,240,200 "members of demo.zip"
centre_of "$(window_of '^offer$')"
ox=$cx oy=$cy
start_peer target-directsave target --mode directsave --folder "$work/out-directsave" --place 700,60,260,240
centre_of "$(window_of '^target-directsave$')"
drag "$ox" "$oy" "$cx" "$cy"
wait_for 20 grep -qxF "NAMED $work/out-directsave" "$work/offer.log" ||
  fail "Direct Save did not name the target's folder"
grep -qxF "DIRECTSAVE S $work/out-directsave" "$work/target-directsave.log" ||
  fail "the target was not answered S"
stop_last
echo "PASS: the platform's drag out names the folder through Direct Save"

start_peer target-dbus target --mode dbus --folder "$work/out-dbus" --place 700,60,260,240
centre_of "$(window_of '^target-dbus$')"
drag "$ox" "$oy" "$cx" "$cy"
wait_for 20 grep -q '^DBUS :' "$work/target-dbus.log" || fail "no extract service was offered"
read -r _ service path < <(grep '^DBUS' "$work/target-dbus.log")
gdbus call --session --dest "$service" --object-path "$path" \
  --method org.kde.ark.DndExtract.extractSelectedFilesTo "$work/out-dbus" >/dev/null ||
  fail "the extract service did not answer"
wait_for 20 grep -qxF "NAMED $work/out-dbus" "$work/offer.log" ||
  fail "the D-Bus call did not name the folder"
stop_last
stop_last
echo "PASS: the platform's drag out names the folder through the D-Bus call"

# ---- Kelvo ----------------------------------------------------------------------------------------
"$kelvo" -i "$work/settings" "$work/demo.zip" >"$work/kelvo.log" 2>&1 &
pids+=($!)
wait_for 60 has_window '^Kelvo' || fail "Kelvo's window did not appear"
wait_for 20 title_has demo.zip || fail "demo.zip was not opened"
kelvo_window=$(window_of '^Kelvo')
centre_of "$kelvo_window"
kx=$cx ky=$cy

# Files dragged in are added.
start_peer source-files source --place 700,60,260,200 "$work/more/dropped one.txt" "$work/more/two.txt"
centre_of "$(window_of '^source-files$')"
drag "$cx" "$cy" "$kx" "$ky"
wait_for 30 has_members "$work/demo.zip" "dropped one.txt" two.txt ||
  fail "dragged files were not added: $(members_of "$work/demo.zip" | tr '\n' '|')"
stop_last
echo "PASS: files dragged in are added"

if [[ -n "${KELVO_DND_STOP:-}" ]]; then
  import -window root "$KELVO_DND_STOP"
  exit 0
fi

# Marked members are dragged from the first row of the list, with Ctrl held as the list asks.
mark_all() {
  xdotool windowactivate --sync "$kelvo_window" 2>/dev/null || xdotool windowfocus --sync "$kelvo_window"
  xdotool key --clearmodifiers --delay 150 alt+o m m
}
drag_members_to() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$kelvo_window")"
  mark_all
  centre_of "$(window_of "^$1\$")"
  drag "$((X + row_x))" "$((Y + row_y))" "$cx" "$cy" ctrl "${2:-}"
}
originals=("a b.txt" "50% #1 ä.txt" data.bin)
row_x=${KELVO_DND_ROW_X:-60} row_y=${KELVO_DND_ROW_Y:-86}

# Onto a Direct Save target: the members land in its folder (Extract dialog off in the profile).
rm -rf "$work/out-directsave" "$work/out-dbus"
mkdir -p "$work/out-directsave" "$work/out-dbus" "$work/out-urilist"
start_peer target-directsave target --mode directsave --folder "$work/out-directsave" --place 700,60,260,240
drag_members_to target-directsave "${KELVO_DND_PICTURE:-}"
wait_for 30 same_files "$work/src" "$work/out-directsave" "${originals[@]}" ||
  fail "members dragged to a Direct Save target did not land: $(ls "$work/out-directsave" | tr '\n' '|')"
grep -qxF "DIRECTSAVE S $work/out-directsave" "$work/target-directsave.log" ||
  fail "the Direct Save target was not answered S"
stop_last
echo "PASS: members dragged out to a Direct Save target are extracted there"

# Onto a target that calls the extract service (the call made with gdbus).
start_peer target-dbus target --mode dbus --folder "$work/out-dbus" --place 700,60,260,240
drag_members_to target-dbus
wait_for 20 grep -q '^DBUS :' "$work/target-dbus.log" || fail "Kelvo offered no extract service"
read -r _ service path < <(grep '^DBUS' "$work/target-dbus.log")
gdbus call --session --dest "$service" --object-path "$path" \
  --method org.kde.ark.DndExtract.extractSelectedFilesTo "$work/out-dbus" >/dev/null ||
  fail "Kelvo's extract service did not answer"
wait_for 30 same_files "$work/src" "$work/out-dbus" "${originals[@]}" ||
  fail "members named through D-Bus did not land: $(ls "$work/out-dbus" | tr '\n' '|')"
stop_last
echo "PASS: members dragged out and named through the D-Bus call are extracted there"

# Onto a target that takes only a list of files: the members extracted before the drag.
start_peer target-urilist target --mode urilist --folder "$work/out-urilist" --place 700,60,260,240
drag_members_to target-urilist
wait_for 30 same_files "$work/src" "$work/out-urilist" "${originals[@]}" ||
  fail "members dragged to a list-of-files target did not arrive: $(ls "$work/out-urilist" | tr '\n' '|')"
stop_last
echo "PASS: members dragged out to a target of file lists arrive as files"

# A .zip dropped opens.
start_peer source-zip source --place 700,60,260,200 "$work/more/Second.ZIP"
centre_of "$(window_of '^source-zip$')"
drag "$cx" "$cy" "$kx" "$ky"
wait_for 30 title_has Second.ZIP || fail "the dropped archive was not opened"
stop_last
echo "PASS: an archive dropped opens"
