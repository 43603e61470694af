#!/bin/sh
# Makes the wine prefix of one font set (WINEPREFIX, FONTCONFIG_FILE; WINEARCH
# win32, the default, or win64 for 64-bit programs) in the locale of LC_ALL,
# or reuses it when it was made for the same locale, fonts.conf, font files
# and architecture: wine keeps its font list in the prefix, so a changed set
# needs a new prefix.
#
# A prefix is 0.6 GB (win32) to 1.3 GB (win64), nearly all of it wine's own
# programs and libraries, the same in every prefix of one architecture. So
# one base prefix per architecture and locale is made with no fonts at all,
# in ZNV_WINE_BASE (default: wine-base in the build folder that holds
# WINEPREFIX); the files it shares with the base of another locale are hard
# links. Each font set's prefix is a copy of its base whose programs and
# libraries are hard links too (2 MB of its own), and a first run in the
# copy gives wine the set's fonts. Wine only reads those files; they are
# read-only in the base, so that a write fails rather than changing every
# prefix.
# No wineserver may outlive this script: ctest waits for every process that
# holds one of its pipes, and a server keeps wine's services alive.
set -e
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
: "${WINEPREFIX:?}" "${FONTCONFIG_FILE:?}"
: "${WINEARCH:=win32}"
prefix=$WINEPREFIX
fonts_conf=$FONTCONFIG_FILE
base_root=${ZNV_WINE_BASE:-}
if [ -z "$base_root" ]; then
  dir=$(dirname "$prefix")
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ "$dir" != / ] || dir=$(dirname "$prefix")
  base_root=$dir/wine-base
fi

stamp() {
  echo "$fonts_conf" "${LC_ALL:-}"
  cat "$fonts_conf"
  # Every font file the set names, with its target, size and time.
  sed -n 's:.*<dir>\(.*\)</dir>.*:\1:p' "$fonts_conf" | while read -r dir; do
    ls -lL "$dir" 2>/dev/null || true
    ls -l "$dir" 2>/dev/null || true
  done
  wine --version
  echo "$WINEARCH"
}

base_stamp() {
  echo "base 2" "${LC_ALL:-}" "$WINEARCH"
  wine --version
}

# make_base DIR: a prefix with no fonts, made once per architecture and
# locale under a lock (tests of several builds may want it at once).
make_base() {
  mkdir -p "$base_root"
  exec 9>"$1.lock"
  flock 9
  base_stamp >"$1.stamp-new"
  if [ -f "$1/system.reg" ] && cmp -s "$1.stamp-new" "$1/.znv-base-stamp"; then
    rm -f "$1.stamp-new"
  else
    rm -rf "$1"
    mkdir -p "$1.fonts"
    printf '%s\n' '<?xml version="1.0"?>' \
      '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">' \
      "<fontconfig><cachedir>$1.fonts</cachedir></fontconfig>" >"$1.fonts/fonts.conf"
    WINEPREFIX=$1 FONTCONFIG_FILE=$1.fonts/fonts.conf WINEARCH=$WINEARCH wineboot -i >/dev/null 2>&1 || true
    WINEPREFIX=$1 wineserver -w
    test -f "$1/system.reg"
    find "$1/drive_c" -type f -regextype posix-extended \
      -iregex "$linked" -exec chmod a-w {} +
    # Bases of other locales hold the same programs: one copy for all.
    for seed in "$base_root/$WINEARCH"-*; do
      [ "$seed" != "$1" ] && [ -f "$seed/.znv-base-stamp" ] || continue
      (cd "$1" && find drive_c -type f -regextype posix-extended -iregex "$linked") |
        while read -r file; do
          if cmp -s "$seed/$file" "$1/$file"; then ln -f "$seed/$file" "$1/$file"; fi
        done
      break
    done
    mv "$1.stamp-new" "$1/.znv-base-stamp"
  fi
  exec 9>&-
}

# Wine's programs, libraries and tables: read, never written.
linked='.*\.(dll|exe|nls|sys|drv|vxd|ocx|cpl|acm|tlb|ds|msstyles|mod|ax)'

mkdir -p "$(dirname "$prefix")"
new_stamp=$(dirname "$prefix")/.wine-stamp.$$
stamp >"$new_stamp"
if [ -f "$prefix/system.reg" ] && cmp -s "$new_stamp" "$prefix/.znv-stamp"; then
  rm -f "$new_stamp"
else
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
  base=$base_root/$WINEARCH-${LC_ALL:-default}
  make_base "$base"
  # Hard links where the file system allows them, else a copy.
  if ! cp -al "$base" "$prefix" 2>/dev/null; then
    rm -rf "$prefix"
    cp -a --reflink=auto "$base" "$prefix"
  fi
  # Everything wine may write (registry, settings) is the prefix's own.
  find "$prefix" -type f -regextype posix-extended ! -iregex "$linked" |
    while read -r file; do
      cp -p --remove-destination "$base${file#"$prefix"}" "$file"
    done
  rm -f "$prefix/.znv-base-stamp"
  # The first run lists the set's fonts in the prefix.
  wine cmd /c exit >/dev/null 2>&1
  wineserver -w
  mv "$new_stamp" "$prefix/.znv-stamp"
fi
