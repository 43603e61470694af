#!/usr/bin/env bash
# Runs znv-render under valgrind memcheck on command lines of the showcase
# (faces, directions, axes, formats, a rotation sheet, a device context):
# any invalid access, use of undefined memory or definite or indirect leak
# fails. memcheck.sh VALGRIND ZNV_RENDER
set -uo pipefail
valgrind=$1
render=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

pangram=$'The quick brown fox\njumps over the lazy dog'
runs=(
  "-F|DejaVu Sans|-s|18|$pangram"
  "-F|dejavu-serif italic|-s|32|-c|navy|$pangram"
  "-F|Liberation Serif Bold Italic|-s|48|-c|#004d40|-b|#fff8e1|Crisp 1-bit text"
  "-F|liberation sans|-s|30|Café, naïve, Ærø, «£ 42 €»"
  "-F|DejaVu Sans Mono bold|-s|28|-d|rtl|znv 123"
  "-F|DejaVu Sans Mono bold|-s|28|-d|vertical-reversed|znv 123"
  "-F|DejaVu Serif|-s|32|--axes|mirror-x-flip-y|Axes"
  "-F|Liberation Sans|-s|30|--format|1|format 1"
  "-F|Liberation Sans|-s|30|--format|24|format 24"
  "-F|Liberation Sans bold|-s|30|-b|transparent|--format|32alt|transparent"
  "-F|DejaVu Sans bold|-s|22|--step|30|--frames|12|--columns|6|znv turns"
  "-F|Liberation Serif|-s|36|-a|45|Forty-five"$'\n'"degrees"
  "-F|DejaVu Sans|-s|30|--target|dc|Drawn on a device context"
)
status=0
i=0
for run in "${runs[@]}"; do
  IFS='|' read -r -d '' -a args < <(printf '%s' "$run")
  i=$((i + 1))
  if ! "$valgrind" -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
        --show-possibly-lost=no "$render" -o "$out/$i.png" "${args[@]}" >"$out/log" 2>&1; then
    echo "memcheck failed: znv-render ${args[*]}"
    cat "$out/log"
    status=1
  elif [ ! -s "$out/$i.png" ]; then
    echo "no picture from: znv-render ${args[*]}"
    status=1
  fi
done
[ $status = 0 ] && echo "memcheck: ${#runs[@]} command lines clean"
exit $status
