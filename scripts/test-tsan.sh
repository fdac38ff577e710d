#!/usr/bin/env bash
# Runs the tests again under ThreadSanitizer: the window system and the program on the scripted
# display. Debian's Qt is not built for ThreadSanitizer, so the Qt display's tests stay out
# (the build leaves them out).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-tsan" -DKELVO_WITH_QT=OFF -DKELVO_SANITIZE=thread \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build-tsan" -j"$(nproc)"
# The two deletes of 10,000 members out of 100,000 stay out: under the sanitizer's debug build
# each takes four to five minutes, close to the time-out; the same monitor,
# progress dialog, Cancel and list-file paths run here at small scale (RunMonitorTest,
# DeleteMembersTest).
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir "$root/build-tsan" -j2 --output-on-failure --timeout 300 -E '^LongDeleteTest\.'
