#!/bin/sh
# Runs a Windows program under wine, quietly, in the prefix that the caller
# chose (WINEPREFIX: ctest sets the font set's own). Without one, wine would
# use ~/.wine and the machine's fonts, so it is refused.
if [ -z "${WINEPREFIX:-}" ]; then
  echo "wine-run.sh: set WINEPREFIX (ctest gives each font set its own prefix)" >&2
  exit 125
fi
: "${WINEDEBUG:=-all}"
: "${WINEDLLOVERRIDES:=mscoree,mshtml=}"
export WINEDEBUG WINEDLLOVERRIDES
unset DISPLAY
exec wine "$@"
