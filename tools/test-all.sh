#!/usr/bin/env bash
# Installs what is missing, checks the source layout (.clang-format) and the
# include layers of src/, then
# builds and tests every build of znv:
# linux-x64, linux-i386, windows-i686 and windows-x64 (under wine) and
# linux-x64-asan; the thread tests under ThreadSanitizer (linux-x64-tsan);
# the Linux builds' scene comparisons with the Windows build, once both are
# built; then a bounded run of each fuzzer. Ends with a table: each build or step,
# passed or failed, its test count and its time. Exits non-zero when any
# step failed; a failed step does not stop the others.
#
#   ZNV_SKIP_SETUP=1     install nothing (tools/setup-deps.sh is skipped)
#   ZNV_BUILD_DIR=DIR    the folder of the builds (default build)
#   ZNV_PRESETS="a b"    only these builds
#   ZNV_FUZZ_SECONDS=N   seconds a fuzzer run (default 60; 0 skips them)
#   ZNV_JOBS=N           parallel build and test jobs (default: the cores)
set -uo pipefail
cd "$(dirname "$0")/.."

presets=(${ZNV_PRESETS:-linux-x64 linux-i386 windows-i686 windows-x64 linux-x64-asan linux-x64-tsan})
builds=${ZNV_BUILD_DIR:-build}
case $builds in /*) ;; *) builds="$PWD/$builds" ;; esac
jobs=${ZNV_JOBS:-$(nproc)}
fuzz_seconds=${ZNV_FUZZ_SECONDS:-60}
logs=$builds/test-all
mkdir -p "$logs"

rows=()
status=0
# row NAME RESULT TESTS SECONDS [NOTE]
row() {
  rows+=("$(printf '%-16s %-8s %9s %8s  %s' "$1" "$2" "$3" "$(printf '%dm%02ds' $(($4 / 60)) $(($4 % 60)))" "${5:-}")")
  case $2 in passed | skipped) ;; *) status=1 ;; esac
}

# The tests a ctest log lists as skipped, comma-separated ("" for none).
skipped_tests() {
  sed -nE 's/^[[:space:]]+[0-9]+ - ([^ ]+) \(Skipped\)$/\1/p' "$1" | paste -sd, -
}

start=$(date +%s)
if [ "${ZNV_SKIP_SETUP:-0}" = 1 ]; then
  row setup skipped - 0
elif bash tools/setup-deps.sh; then
  row setup passed - $(($(date +%s) - start))
else
  row setup failed - $(($(date +%s) - start))
fi

# The sources keep the layout of .clang-format (tools/format.sh applies it).
echo "=== source layout ==="
start=$(date +%s)
if ! command -v "${CLANG_FORMAT:-clang-format}" >/dev/null; then
  row layout skipped - 0
elif off=$(bash tools/format.sh --check); then
  row layout passed - $(($(date +%s) - start))
else
  printf 'not in the layout of .clang-format (run tools/format.sh):\n%s\n' "$off"
  row layout failed "$(wc -l <<<"$off") files" $(($(date +%s) - start))
fi

# The folders of src/ include one another without a cycle, and the glyph
# walk reads the same on every system (tools/check-layers.py).
echo "=== source layers ==="
start=$(date +%s)
if /usr/bin/python3 tools/check-layers.py; then
  row layers passed - $(($(date +%s) - start))
else
  row layers failed - $(($(date +%s) - start))
fi

for preset in "${presets[@]}"; do
  echo "=== $preset ==="
  start=$(date +%s)
  dir=$builds/$preset
  # The Linux scene comparisons draw with the Windows build of this folder;
  # a test that a missing tool would leave out fails the configure instead.
  if ! cmake --preset "$preset" -B "$dir" -DZNV_WERROR=ON -DZNV_REQUIRE_ALL_TESTS=ON \
      -DZNV_SCENES_WINDOWS_EXE="$builds/windows-i686/tests/scenes/znv_scenes.exe" \
      -DZNV_WINE_BASE_DIR="$builds/wine-base" \
      >"$logs/$preset-configure.log" 2>&1; then
    cat "$logs/$preset-configure.log"
    row "$preset" failed "configure" $(($(date +%s) - start))
    continue
  fi
  if ! cmake --build "$dir" -j "$jobs"; then
    row "$preset" failed "build" $(($(date +%s) - start))
    continue
  fi
  ctest --preset "$preset" --test-dir "$dir" -j "$jobs" 2>&1 | tee "$logs/$preset-ctest.log"
  rc=${PIPESTATUS[0]}
  # "100% tests passed, 0 tests failed out of 52"
  summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$logs/$preset-ctest.log" | tail -n 1)
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
  failed=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$summary")
  skipped=$(skipped_tests "$logs/$preset-ctest.log")
  note=${skipped:+skipped: $skipped}
  if [ "$rc" = 0 ] && [ -n "$summary" ] && [ "${total:-0}" -gt 0 ]; then
    row "$preset" passed "$total" $(($(date +%s) - start)) "$note"
  else
    row "$preset" failed "${failed:-?}/${total:-?}" $(($(date +%s) - start)) "$note"
  fi
done

# linux-x64 runs before windows-i686 is built, so its comparisons with the
# Windows build skipped there; they run now that both builds exist.
if [[ " ${presets[*]} " == *" linux-x64 "* && " ${presets[*]} " == *" windows-i686 "* ]] &&
   [ -f "$builds/windows-i686/tests/scenes/znv_scenes.exe" ]; then
  echo "=== scenes against the Windows build ==="
  start=$(date +%s)
  ctest --test-dir "$builds/linux-x64" -R '^scenes_linux_vs_wine' -j "$jobs" 2>&1 | tee "$logs/scenes-ctest.log"
  rc=${PIPESTATUS[0]}
  total=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$logs/scenes-ctest.log" | tail -n 1 |
          sed -E 's/.* out of ([0-9]+).*/\1/')
  skipped=$(skipped_tests "$logs/scenes-ctest.log")
  if [ "$rc" = 0 ] && [ "${total:-0}" -gt 0 ] && [ -z "$skipped" ]; then
    row scenes-vs-wine passed "$total" $(($(date +%s) - start))
  else
    row scenes-vs-wine failed "${total:-?}" $(($(date +%s) - start)) "${skipped:+skipped: $skipped}"
  fi
elif [[ " ${presets[*]} " == *" linux-x64 "* ]] && [ -f "$logs/linux-x64-ctest.log" ] &&
     skipped_tests "$logs/linux-x64-ctest.log" | grep -q scenes_linux_vs_wine; then
  row scenes-vs-wine skipped - 0 "no Windows build at $builds/windows-i686: the Linux scenes were not compared"
fi

if [ "$fuzz_seconds" != 0 ]; then
  echo "=== fuzzers ==="
  start=$(date +%s)
  bash tools/fuzz.sh "$fuzz_seconds" 2>&1 | tee "$logs/fuzz.log"
  rc=${PIPESTATUS[0]}
  runs=$(grep -c '^=== .*: [0-9]* s ===$' "$logs/fuzz.log")
  if [ "$rc" = 0 ]; then
    row fuzzers passed "$runs" $(($(date +%s) - start))
  else
    row fuzzers failed "$runs" $(($(date +%s) - start))
  fi
fi

echo
echo "=== summary ==="
printf '%-16s %-8s %9s %8s  %s\n' "step" "result" "tests" "time" "notes"
printf '%s\n' "${rows[@]}"
if [ $status = 0 ]; then
  echo "all passed"
else
  echo "FAILED (failed counts read failed/total; logs in $logs)"
fi
exit $status
