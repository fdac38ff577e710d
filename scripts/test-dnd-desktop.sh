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
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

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

# Polls `command...` until it succeeds, for up to SECONDS.
wait_for() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# The first window whose name matches a pattern, once it is mapped.
window_of() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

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
  wait_for 20 test -n "$(window_of "^$name\$")" || fail "no window for $name"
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
printf 'percent, hash, umlaut\n' >"$work/src/50% #1 \xc3\xa4.txt"
head -c 20000 /dev/urandom >"$work/src/data.bin"
(cd "$work/src" && zip -q -X ../demo.zip "a b.txt" "50% #1 ä.txt" data.bin)
printf 'added by a drop\n' >"$work/more/dropped one.txt"
printf 'and another\n' >"$work/more/two.txt"
printf 'second archive\n' >"$work/more/inside.txt"
(cd "$work/more" && zip -q -X ../second.zip inside.txt)
cp "$work/second.zip" "$work/more/Second.ZIP"
# Dialogs for drops are off, existing files are overwritten; details view.
cat >"$work/settings/kelvo.ini" <<INI
[Kelvo]
Main_x = u32:10
Main_y = u32:60
Main_cx = u32:560
Main_cy = u32:420
Container = u16:8
Add = u16:1024
Extract = u8:8
INI

"$kelvo" -i "$work/settings" "$work/demo.zip" >"$work/kelvo.log" 2>&1 &
pids+=($!)
wait_for 30 test -n "$(window_of '^Kelvo')" || fail "Kelvo's window did not appear"
wait_for 20 title_has demo.zip || fail "demo.zip was not opened"
kelvo_window=$(window_of '^Kelvo')
centre_of "$kelvo_window"
kx=$cx ky=$cy

# ---- files dragged in are added -------------------------------------------------------------------
start_peer source-files source --place 700,60,260,200 "$work/more/dropped one.txt" "$work/more/two.txt"
centre_of "$(window_of '^source-files$')"
drag "$cx" "$cy" "$kx" "$ky"
wait_for 30 has_members "$work/demo.zip" "dropped one.txt" two.txt ||
  fail "dragged files were not added: $(members_of "$work/demo.zip" | tr '\n' '|')"
stop_last
echo "PASS: files dragged in are added"

# ---- a .zip dropped opens -------------------------------------------------------------------------
start_peer source-zip source --place 700,60,260,200 "$work/more/Second.ZIP"
centre_of "$(window_of '^source-zip$')"
drag "$cx" "$cy" "$kx" "$ky"
wait_for 30 title_has Second.ZIP || fail "the dropped archive was not opened"
stop_last
echo "PASS: an archive dropped opens"
