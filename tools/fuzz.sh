#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan; preset linux-x64-fuzz)
# and runs each for a bounded time: tools/fuzz.sh [seconds-per-run, default 60].
# The API fuzzer runs twice, in the Western code page and in code page 932
# (double-byte characters). The tree's seed corpora are copied, so a run
# never changes them; a failing input is left in BUILD/artifacts. An input
# that takes over 10 s or 1 GiB fails the run.
# ZNV_SKIP_SETUP=1 skips installing packages; ZNV_BUILD_DIR is the folder of
# the builds (default build; this one builds in ZNV_BUILD_DIR/linux-x64-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash tools/setup-deps.sh fuzz
build=${ZNV_BUILD_DIR:-build}/linux-x64-fuzz
case $build in /*) ;; *) build="$PWD/$build" ;; esac
cmake --preset linux-x64-fuzz -B "$build" >/dev/null
cmake --build "$build" -j "${ZNV_JOBS:-$(nproc)}" --target api_fuzzer font_file_fuzzer

export FONTCONFIG_FILE="$build/fontsets/standard/fonts.conf"
# A fault inside fontconfig itself is not ours to report (see the file).
export ASAN_OPTIONS="suppressions=$PWD/fuzz/asan_suppressions.txt${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
status=0
summary=()
run() {
  local name=$1 fuzzer=$2 seeds=$3 locale=$4
  local corpus="$build/corpus/$name" log="$build/$name.log"
  rm -rf "$corpus" && mkdir -p "$corpus" "$build/artifacts"
  cp "fuzz/corpus/$seeds"/* "$corpus"/
  echo "=== $name: $seconds s ==="
  local rc=0
  LC_ALL=$locale "$build/fuzz/$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    -timeout=10 -rss_limit_mb=1024 -detect_leaks=1 -artifact_prefix="$build/artifacts/$name-" \
    "$corpus" 2>"$log" || rc=$?
  if [ $rc != 0 ]; then
    status=1
    tail -n 60 "$log"
  fi
  local runs added
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  added=$(sed -n 's/^stat::new_units_added: *//p' "$log" | tail -n 1)
  # Each input's leak check stays on only while inputs free what they take.
  if grep -q "disabled leak detection" "$log"; then
    status=1
    echo "$name: libFuzzer turned its per-input leak check off"
  fi
  summary+=("$name: ${runs:-?} executions, ${added:-?} new inputs kept, corpus $(ls "$corpus" | wc -l) files, $([ $rc = 0 ] && echo 'no failure' || echo FAILED)")
}
run api api_fuzzer api C
run api-cp932 api_fuzzer api ja_JP.SJIS
run font_file font_file_fuzzer font_file C
printf '%s\n' "${summary[@]}"
exit $status
