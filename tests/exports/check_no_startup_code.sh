#!/bin/sh
# Checks that a library runs no code of its own when it loads: no static
# constructor (what the compiler names _GLOBAL__sub_I...), so that its state
# is made by the first call that needs it.
#   check_no_startup_code.sh LIB.so
set -eu
lib=$1
symbols=$(nm "$lib")
# Local functions show that the local symbols are there to be read at all.
if ! printf '%s\n' "$symbols" | grep -q ' t '; then
  echo "no local symbols in $lib: cannot tell"
  exit 1
fi
found=$(printf '%s\n' "$symbols" | grep '_GLOBAL__sub_I' || true)
if [ -n "$found" ]; then
  echo "start-up code in $lib:"
  printf '%s\n' "$found"
  exit 1
fi
