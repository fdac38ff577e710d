#!/usr/bin/env bash
# Runs every test again under AddressSanitizer with UndefinedBehaviorSanitizer: the window system,
# the program on the scripted display and on Qt's offscreen screen. Any finding fails the run.
# The test that kills the real program in the middle of a run stays out as well: it is about the
# archiver's process outliving ours, which the ordinary pass shows, and the sanitized program
# opens its 30,000 members too slowly for its waits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-asan" -DKELVO_SANITIZE=address,undefined \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build-asan" -j"$(nproc)"
# Qt's own libraries are not built with the sanitizer: leaks inside them are theirs, so leak
# checking stays off; every other finding halts the test. The two deletes of 10,000 members out
# of 100,000 stay out, as under ThreadSanitizer: the sanitizer's debug build lists 100,000
# members too slowly for their waits; the same paths run here at small scale.
ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:detect_stack_use_after_return=1" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  ctest --test-dir "$root/build-asan" -j2 --output-on-failure --timeout 300 -E '^LongDeleteTest\.|^kill_midrun$'

