#!/usr/bin/env bash
# Installs the Debian packages that znv's scripts need and a fresh machine
# lacks. Idempotent; installs nothing when all are there.
#
#   tools/setup-deps.sh showcase   building the library and znv-render, the
#                                  fonts of the showcase and the locale
#                                  sources it makes its locales from
#   tools/setup-deps.sh fuzz       the above, and clang with its runtimes
#   tools/setup-deps.sh bench      the above, and the benchmark contenders
#   tools/setup-deps.sh            everything: every build and every test
#                                  (i386 libraries, mingw-w64, wine, ...)
#
# ZNV_SKIP_SETUP=1 skips it (every script that calls it honours that).
set -euo pipefail
if [ "${ZNV_SKIP_SETUP:-0}" = 1 ]; then
  exit 0
fi

build=(
  cmake ninja-build g++ pkg-config python3
  libfreetype-dev libfontconfig-dev libpng-dev zlib1g-dev
)
fonts=(fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-ipafont-gothic)
fuzz=(clang libclang-rt-14-dev python3-fonttools)
format=(clang-format)  # tools/format.sh
bench=(libbenchmark-dev libcairo2-dev libsdl2-ttf-dev libstb-dev)
tests=(
  libgtest-dev googletest valgrind python3-fonttools python3-pytest python3-pil
  g++-multilib libfreetype-dev:i386 libfontconfig-dev:i386 libgtest-dev:i386 libpng-dev:i386
  mingw-w64 libz-mingw-w64-dev wine wine32 wine64 llvm lld
  fonts-freefont-ttf fonts-croscore
  fonts-vlgothic fonts-nanum fonts-wqy-microhei fonts-arphic-uming locales
  x11proto-dev libsdl2-dev
)

case "${1:-all}" in
  showcase) packages=("${build[@]}" "${fonts[@]}" locales) ;;
  fuzz) packages=("${build[@]}" "${fonts[@]}" "${fuzz[@]}") ;;
  bench) packages=("${build[@]}" "${fonts[@]}" "${bench[@]}" mingw-w64 llvm wine wine32) ;;
  all) packages=("${build[@]}" "${fonts[@]}" "${fuzz[@]}" "${format[@]}" "${bench[@]}" "${tests[@]}") ;;
  *) echo "usage: tools/setup-deps.sh [showcase|fuzz|bench|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if printf '%s\n' "${missing[@]}" | grep -q ':i386$\|^wine32$' &&
   ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
echo "setup-deps: installing ${missing[*]}" >&2
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
