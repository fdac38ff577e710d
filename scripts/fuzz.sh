#!/usr/bin/env bash
# Fuzzes the listing parser and the builders that hand member names to the archivers, with
# clang's libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer:
#   scripts/fuzz.sh [SECONDS]     each target runs SECONDS (default 60)
# The listing parser's seeds are real `unzip -qv` outputs of archives made here (ordinary,
# hostile names, empty, damaged, not a ZIP) in both date orders the parser reads, and the older
# fixed-column layout in fuzz/seeds. The corpora grow in build-fuzz/corpus between runs; an input
# that fails is kept in build-fuzz/crashes/ and the script fails. Then random hostile member
# names run end to end (see below).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
KELVO_SETUP_FUZZ=1 "$root/scripts/setup.sh"
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DKELVO_WITH_QT=OFF -DKELVO_TESTS=OFF \
  -DKELVO_FUZZ=ON -DKELVO_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_listing_parser fuzz_member_words -j"$(nproc)" >/dev/null

seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/listing" "$seeds/words" "$build/corpus/listing" "$build/corpus/words" \
  "$build/crashes"
cp "$root/fuzz/seeds/fixed-columns.txt" "$seeds/listing/"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(
  cd "$work"
  mkdir -p tree/sub
  echo text >"tree/a b.txt"
  printf 'x%.0s' $(seq 1 500) >'tree/sub/$HOME.htm'
  echo y >'tree/`id`*?[x].cmd'
  echo z >'tree/-d'
  echo u >'tree/Ordner ä.txt'
  (cd tree && zip -qr ../plain.zip . && zip -qr -9 ../names.zip .)
  zip -q empty.zip "tree/a b.txt" && zip -qd empty.zip "tree/a b.txt" >/dev/null || true
  head -c 300 plain.zip >truncated.zip
  cp plain.zip damaged.zip
  printf 'XXXX' | dd of=damaged.zip bs=1 seek=$(($(stat -c %s plain.zip) - 40)) conv=notrunc 2>/dev/null
  echo "not an archive" >text.zip
  n=0
  for archive in plain.zip names.zip empty.zip truncated.zip damaged.zip text.zip missing.zip; do
    for order in '\000' '\001' '\002'; do
      n=$((n + 1))
      { printf "$order"; LC_ALL=en_US.UTF-8 unzip -qv "$archive" 2>&1 || true; } >"$seeds/listing/real-$n"
    done
  done
)
printf 'a b.txt\0*.c\0[x]\0-d\0back\\slash\0\303\244\0' >"$seeds/words/names"

status=0
for target in listing words; do
  binary="$build/fuzz/fuzz_listing_parser"
  [[ $target == words ]] && binary="$build/fuzz/fuzz_member_words"
  echo "== $(basename "$binary"): $seconds s"
  if ! ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    "$binary" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$target-" "$build/corpus/$target" "$seeds/$target" \
      >"$build/$target.log" 2>&1; then
    status=1
    tail -n 40 "$build/$target.log"
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/$target.log" || true
done

# Random hostile member names end to end, with the ordinary build's program: a round is an archive
# of 100 names (about 8 s), one round for every 3 seconds asked for, from a seed of this run's own
# (printed: KELVO_NAME_SEED=N replays it).
shell_test="$root/build/tests/shell/shell_test"
if [[ -x $shell_test ]]; then
  rounds=$((seconds / 3 > 3 ? seconds / 3 : 3))
  seed=${KELVO_NAME_SEED:-$(( $(date +%s) % 1000000 ))}
  echo "== hostile names: $((rounds * 100)) names from seed $seed"
  if ! KELVO_NAME_ROUNDS=$rounds KELVO_NAME_SEED=$seed "$shell_test" \
    --gtest_filter='HostileNamesTest.*' >"$build/names.log" 2>&1; then
    status=1
    grep -E 'Failure|seed|Which is|FAILED' "$build/names.log" | head -n 40
  fi
else
  echo "== hostile names: skipped, build the ordinary tests first (scripts/test.sh)"
fi
exit $status
