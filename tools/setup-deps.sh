#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for every build of znv: the
# i386 libraries, mingw-w64, wine and the Liberation fonts. Idempotent.
set -euo pipefail

packages=(
  cmake ninja-build g++ g++-multilib pkg-config python3
  libfreetype-dev libfontconfig-dev libpng-dev libgtest-dev googletest libbenchmark-dev
  libfreetype-dev:i386 libfontconfig-dev:i386 libgtest-dev:i386 libpng-dev:i386
  mingw-w64 wine wine32 wine64
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-freefont-ttf fonts-croscore
  fonts-ipafont-gothic fonts-vlgothic fonts-nanum fonts-wqy-microhei fonts-arphic-uming locales
  libcairo2-dev libsdl2-ttf-dev libstb-dev
  clang libclang-rt-14-dev valgrind
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
