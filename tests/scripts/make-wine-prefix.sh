#!/bin/sh
# Makes the wine prefix of one font set (WINEPREFIX, FONTCONFIG_FILE; WINEARCH
# win32, the default, or win64 for 64-bit programs) in the locale of LC_ALL,
# or reuses it when it was made for the same locale, fonts.conf, font files
# and architecture: wine
# keeps its font list in the prefix, so a changed set needs a new prefix.
# No wineserver may outlive this script: ctest waits for every process that
# holds one of its pipes, and a server keeps wine's services alive.
set -e
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
: "${WINEPREFIX:?}" "${FONTCONFIG_FILE:?}"
: "${WINEARCH:=win32}"

stamp() {
  echo "$FONTCONFIG_FILE" "${LC_ALL:-}"
  cat "$FONTCONFIG_FILE"
  # Every font file the set names, with its target, size and time.
  sed -n 's:.*<dir>\(.*\)</dir>.*:\1:p' "$FONTCONFIG_FILE" | while read -r dir; do
    ls -lL "$dir" 2>/dev/null || true
    ls -l "$dir" 2>/dev/null || true
  done
  wine --version
  echo "$WINEARCH"
}

mkdir -p "$(dirname "$WINEPREFIX")"
new_stamp=$(dirname "$WINEPREFIX")/.wine-stamp.$$
stamp >"$new_stamp"
if [ -f "$WINEPREFIX/system.reg" ] && cmp -s "$new_stamp" "$WINEPREFIX/.znv-stamp"; then
  rm -f "$new_stamp"
else
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
  WINEARCH=$WINEARCH wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  test -f "$WINEPREFIX/system.reg"
  mv "$new_stamp" "$WINEPREFIX/.znv-stamp"
fi
