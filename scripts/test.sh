#!/usr/bin/env bash
# Installs what is missing, builds Kelvo and every test, and runs them all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j"$(nproc)"
ctest --test-dir "$root/build" -j2 --output-on-failure --timeout 300
