#!/bin/sh
# Checks the export table of a built library against the names it must
# export, and nothing else.
#   check_exports.sh elf LIBZNV.so       the names of export_names.txt
#   check_exports.sh pe ZNV.DLL OBJDUMP  the same names at ordinals 1..N in
#                                        order, and only system DLL imports
#   check_exports.sh elf LIB.so HEADER...  the functions that the HEADERs
#                                        declare with their export macro
#                                        (libznvgdi)
set -eu
kind=$1 lib=$2
tmp=${TMPDIR:-/tmp}/znv-exports.$$
trap 'rm -f "$tmp".*' EXIT
status=0
names=$(dirname "$0")/export_names.txt
if [ "$kind" = elf ] && [ $# -ge 3 ]; then
  # "ZNVGDI_API <type> [WINAPI] Name(": the word before the parenthesis.
  shift 2
  sed -n 's/^ZNVGDI_API[^(]*[ *]\([A-Za-z_][A-Za-z0-9_]*\)(.*/\1/p' "$@" >"$tmp.declared"
  if [ ! -s "$tmp.declared" ]; then
    echo "no declarations found in $*"; exit 1
  fi
  names=$tmp.declared
fi

case "$kind" in
elf)
  # Defined dynamic symbols; a version script that hides too little shows
  # up here as C++ or platform names.
  nm -D --defined-only "$lib" | awk '{print $NF}' | sort >"$tmp.got"
  ;;
pe)
  objdump=$3
  # The "[Ordinal/Name Pointer] Table" lists "[ index] name" in name order;
  # the ordinal is the index plus the ordinal base.
  "$objdump" -p "$lib" >"$tmp.dump"
  base=$(awk '/^Ordinal Base/ {print $3}' "$tmp.dump")
  awk -v base="$base" '
    /\[Ordinal\/Name Pointer\] Table/ {on = 1; next}
    on && /^[ \t]*\[ *[0-9]+\]/ { gsub(/[\[\]]/, " "); print $1 + base, $2; next }
    on && NF == 0 {on = 0}' "$tmp.dump" >"$tmp.table"
  awk '{print $2}' "$tmp.table" >"$tmp.got"
  awk '{print NR, $0}' "$names" >"$tmp.ordinals"
  if ! cmp -s "$tmp.table" "$tmp.ordinals"; then
    echo "ordinals differ (want / got):"
    diff "$tmp.ordinals" "$tmp.table" || true
    status=1
  fi
  # Imports: nothing but the system's own DLLs (no compiler runtime).
  awk '/DLL Name:/ {print tolower($3)}' "$tmp.dump" | sort -u >"$tmp.imports"
  if grep -vxE 'kernel32\.dll|gdi32\.dll|user32\.dll|msvcrt\.dll|advapi32\.dll|api-ms-win-.*\.dll' \
      "$tmp.imports" >"$tmp.foreign"; then
    echo "DLL imports non-system DLLs:"; cat "$tmp.foreign"
    status=1
  fi
  echo "imports: $(tr '\n' ' ' <"$tmp.imports")"
  ;;
*) echo "usage: check_exports.sh elf|pe LIB [OBJDUMP]" >&2; exit 2 ;;
esac

sort "$names" >"$tmp.want"
sort "$tmp.got" >"$tmp.gotsorted"
if ! cmp -s "$tmp.want" "$tmp.gotsorted"; then
  echo "exported names differ (- wanted, + found):"
  diff "$tmp.want" "$tmp.gotsorted" | grep '^[<>]' | sed 's/^</-/; s/^>/+/' || true
  status=1
fi
echo "$(wc -l <"$tmp.got") names exported"
exit $status
