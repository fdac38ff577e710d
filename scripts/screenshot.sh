#!/usr/bin/env bash
# Photographs Kelvo's real window under a virtual X screen: scripts/screenshot.sh OUT.png [ARCHIVE]
# With QT_SCALE_FACTOR set (say 2) the virtual screen grows by the same factor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:?usage: screenshot.sh OUT.png [ARCHIVE]}")
shift
KELVO_SETUP_SCREEN=1 "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target kelvo >/dev/null
scale=${QT_SCALE_FACTOR:-1}
xvfb-run -a -s "-screen 0 $((800 * scale))x$((500 * scale))x24" bash -c '
  "$0" "$@" &
  pid=$!
  for _ in $(seq 1 100); do
    xwininfo -root -tree 2>/dev/null | grep -q "\"Kelvo" && break
    sleep 0.1
  done
  sleep 1  # let the first paint reach the screen
  id=$(xwininfo -root -tree | grep "\"Kelvo" | head -n 1 | awk "{print \$1}")
  import -window "${id:-root}" "'"$out"'"
  kill $pid
' "$root/build/kelvo" "$@"
echo "$out"
