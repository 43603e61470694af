#!/usr/bin/env bash
# Installs what is missing, then builds and tests every build of znv:
# linux-x64, linux-i386, windows-i686 (under wine) and linux-x64-asan; the
# thread tests under ThreadSanitizer (linux-x64-tsan); then a bounded run of
# each fuzzer (ZNV_FUZZ_SECONDS a run, default 60; 0 skips it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-deps.sh

presets=(${ZNV_PRESETS:-linux-x64 linux-i386 windows-i686 linux-x64-asan linux-x64-tsan})
jobs=$(nproc)
status=0
for preset in "${presets[@]}"; do
  echo "=== $preset ==="
  # A build that fails is reported and the other builds still run.
  if ! cmake --preset "$preset" -DZNV_WERROR=ON >/dev/null ||
     ! cmake --build --preset "$preset" -j "$jobs"; then
    echo "=== $preset: build failed ==="
    status=1
    continue
  fi
  if ! ctest --preset "$preset"; then
    status=1
  fi
done
fuzz_seconds=${ZNV_FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" != 0 ]; then
  echo "=== fuzzers ==="
  if ! bash tools/fuzz.sh "$fuzz_seconds"; then
    status=1
  fi
fi
exit $status
