#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for a
# bounded time: tools/fuzz.sh [seconds-per-fuzzer, default 60].
# The tree's seed corpora are copied, so a run never changes them.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/linux-x64-fuzz
cmake --preset linux-x64-fuzz >/dev/null
cmake --build "$build" -j "$(nproc)" --target api_fuzzer font_file_fuzzer

export FONTCONFIG_FILE="$PWD/$build/fontsets/standard/fonts.conf"
status=0
for fuzzer in api_fuzzer font_file_fuzzer; do
  corpus="$build/corpus/${fuzzer%_fuzzer}"
  rm -rf "$corpus" && mkdir -p "$corpus" "$build/artifacts"
  cp fuzz/corpus/"${fuzzer%_fuzzer}"/* "$corpus"/
  echo "=== $fuzzer: $seconds s ==="
  if ! "$build/fuzz/$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$fuzzer-" -rss_limit_mb=4096 \
        "$corpus" 2>"$build/$fuzzer.log"; then
    status=1
    tail -n 60 "$build/$fuzzer.log"
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$build/$fuzzer.log" || true
done
exit $status
