#!/usr/bin/env bash
# Runs the platform tests again under ThreadSanitizer (no Qt: the window system alone).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-tsan" -DKELVO_WITH_QT=OFF -DKELVO_SANITIZE=thread \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build-tsan" -j"$(nproc)"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir "$root/build-tsan" -L platform -j2 --output-on-failure --timeout 300
