#!/usr/bin/env bash
# Installs what is missing, builds Kelvo and starts it: scripts/run.sh [ARCHIVE]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target kelvo
exec "$root/build/kelvo" "$@"
