#!/usr/bin/env bash
# Installs what is missing, then builds and tests every build of znv:
# linux-x64, linux-i386, windows-i686 (under wine) and linux-x64-asan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-deps.sh

presets=(${ZNV_PRESETS:-linux-x64 linux-i386 windows-i686 linux-x64-asan})
jobs=$(nproc)
status=0
for preset in "${presets[@]}"; do
  echo "=== $preset ==="
  cmake --preset "$preset" -DZNV_WERROR=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  if ! ctest --preset "$preset"; then
    status=1
  fi
done
exit $status
