#!/bin/sh
# Runs a Windows test program under wine, quietly, in the prefix that the
# caller chose (WINEPREFIX), or in one beside the build by default.
: "${WINEDEBUG:=-all}"
: "${WINEDLLOVERRIDES:=mscoree,mshtml=}"
export WINEDEBUG WINEDLLOVERRIDES
unset DISPLAY
exec wine "$@"
