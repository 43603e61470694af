#!/usr/bin/env bash
# Runs the scene host built for Linux and the one built for Windows (under
# wine) on the same font set and compares their lines scene by scene.
#
#   compare-scenes.sh LINUX_EXE WINDOWS_EXE FONTS_CONF WINEPREFIX [OUT_DIR
#                     [SCENE_ARGS...]]
#
# SCENE_ARGS go to both programs (--cjk CP). With LC_ALL set, the prefix is
# made in that locale (made privately beside the prefix) and both programs
# run in it.
# Prints how many scenes agree; exits 0 when results and angles agree in
# every scene and pixels in at least PIXEL_TARGET percent of them (100 by
# default), 77 when either program has not been built.
set -euo pipefail
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
linux_exe=$(absolute "$1") windows_exe=$(absolute "$2")
fonts_conf=$(absolute "$3") prefix=$(absolute "$4")
out=$(absolute "${5:-$(dirname "$linux_exe")}")
shift $(( $# < 5 ? $# : 5 ))
here=$(cd "$(dirname "$0")" && pwd)
if [ -n "${LC_ALL:-}" ]; then
  sh "$here/../scripts/make-locale.sh" "$LC_ALL" "$(dirname "$prefix")/locales"
  export LOCPATH=$(dirname "$prefix")/locales
fi

for exe in "$linux_exe" "$windows_exe"; do
  if [ ! -f "$exe" ]; then
    echo "no scene host at $exe: build the linux-x64 and windows-i686 presets first"
    exit 77
  fi
done

export FONTCONFIG_FILE=$fonts_conf
"$linux_exe" "$@" > "$out/scenes-linux.txt"

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
# Made once per font set and locale (the stamp tells).
sh "$here/../scripts/make-wine-prefix.sh"
wine "$windows_exe" "$@" | tr -d '\r' > "$out/scenes-windows.txt"

awk '
  FNR == NR { linux[$1] = $0; order[++n] = $1; next }
  { windows[$1] = $0 }
  END {
    scenes = 0; same = 0; pixels = 0
    for (i = 1; i <= n; ++i) {
      name = order[i]; ++scenes
      split(linux[name], a, " "); split(windows[name], b, " ")
      if (!(name in windows)) { print "missing under wine: " name; continue }
      if (a[2] == b[2] && a[3] == b[3]) ++same
      else print "results or angle differ: " linux[name] " | " windows[name]
      if (a[4] == b[4]) ++pixels
      else print "pixels differ: " name " linux " a[5] " windows " b[5]
    }
    printf "scenes: %d; results and angles agree: %d; pixels agree: %d (%.1f%%)\n",
           scenes, same, pixels, scenes ? 100.0 * pixels / scenes : 0
    exit !(scenes > 0 && same == scenes && pixels * 100 >= scenes * target)
  }' target="${PIXEL_TARGET:-100}" "$out/scenes-linux.txt" "$out/scenes-windows.txt"
