#!/bin/sh
# Differential test of the Linux platform library against Windows (wine):
# runs the probe natively and under wine on one font set and compares.
#
#   differential.sh --linux-probe PATH --fonts-conf FILE --work DIR
#                   [--windows-probe PATH] [--bitmaps] [--quick]
#                   [--locale NAME] [--cjk] [--probe-source FILE]
#                   [--probe-args "WORDS"] [--utf8-manifest]
#                   [-- compare options]
#
# --utf8-manifest runs both probes with UTF-8 as the ANSI code page: the
# Windows one carries the manifest that asks for it, the Linux one gets
# the opt-in variable.
# Without --windows-probe (or when that file is missing) probe.exe is
# compiled from tests/differential/probe.cpp (or --probe-source) with the
# mingw compiler. --probe-args are more arguments for both probes, after
# the output file (words split at spaces). The wine prefix is made in DIR
# once and reused while the font set and the locale are unchanged. With
# --locale both probes run with LC_ALL=NAME, the locale made privately
# under DIR (LOCPATH) so that wine finds it.
# Outputs: DIR/linux.txt, DIR/wine.txt, DIR/summary.txt.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
linux_probe= windows_probe= fonts_conf= work= bitmaps= locale= utf8=
probe_source=$source_dir/tests/differential/probe.cpp
while [ $# -gt 0 ]; do
  case "$1" in
    --linux-probe) linux_probe=$2; shift 2 ;;
    --windows-probe) windows_probe=$2; shift 2 ;;
    --fonts-conf) fonts_conf=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --bitmaps) bitmaps="$bitmaps --bitmaps"; shift ;;
    --quick) bitmaps="$bitmaps --quick"; shift ;;
    --cjk) bitmaps="$bitmaps --cjk"; shift ;;
    --locale) locale=$2; shift 2 ;;
    --probe-source) probe_source=$2; shift 2 ;;
    --probe-args) bitmaps="$bitmaps $2"; shift 2 ;;
    --utf8-manifest) utf8=1; shift ;;
    --) shift; break ;;
    *) echo "differential.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -n "$linux_probe" ] && [ -n "$fonts_conf" ] && [ -n "$work" ] || {
  echo "usage: differential.sh --linux-probe PATH --fonts-conf FILE --work DIR [--windows-probe PATH] [--bitmaps]" >&2
  exit 2
}
mkdir -p "$work"
work=$(cd "$work" && pwd)
# fontconfig reads a relative FONTCONFIG_FILE from its own folder, not ours.
fonts_conf=$(cd "$(dirname "$fonts_conf")" && pwd)/$(basename "$fonts_conf")
[ -f "$fonts_conf" ] || { echo "differential: no $fonts_conf" >&2; exit 2; }

if [ -n "$utf8" ]; then
  # The manifest is a resource of the program: a probe of its own.
  windows_probe=$work/probe-utf8.exe
  if [ ! -f "$windows_probe" ] || [ "$probe_source" -nt "$windows_probe" ]; then
    (cd "$source_dir/cmake" && i686-w64-mingw32-windres utf8-code-page.rc -O coff -o "$work/utf8-code-page.o")
    i686-w64-mingw32-g++-posix -O2 -Wall -Wextra -std=gnu++17 -static \
      -o "$windows_probe" "$probe_source" "$work/utf8-code-page.o" -lgdi32
  fi
elif [ -z "$windows_probe" ] || [ ! -f "$windows_probe" ]; then
  windows_probe=$work/probe.exe
  if [ ! -f "$windows_probe" ] || [ "$probe_source" -nt "$windows_probe" ]; then
    i686-w64-mingw32-g++-posix -O2 -Wall -Wextra -std=gnu++17 -static \
      -o "$windows_probe" "$probe_source" -lgdi32
  fi
fi

if [ -n "$locale" ]; then
  sh "$here/make-locale.sh" "$locale" "$work/locales" || { echo "differential: no locale $locale" >&2; exit 1; }
  export LOCPATH=$work/locales LC_ALL=$locale
fi

# Wine keeps its font list in the prefix: made once per font set.
export WINEPREFIX=$work/wine FONTCONFIG_FILE=$fonts_conf
sh "$here/make-wine-prefix.sh" || { echo "differential: no wine prefix for $fonts_conf" >&2; exit 1; }

# Both probes at once: they share nothing but the font files.
sh "$source_dir/cmake/wine-run.sh" "$windows_probe" "$work/wine.txt" $bitmaps &
wine_pid=$!
linux_status=0
if [ -n "$utf8" ]; then
  ZNV_ACTIVE_CODE_PAGE=UTF-8 "$linux_probe" "$work/linux.txt" $bitmaps || linux_status=$?
else
  "$linux_probe" "$work/linux.txt" $bitmaps || linux_status=$?
fi
wine_status=0
wait $wine_pid || wine_status=$?
if [ $linux_status -ne 0 ]; then
  echo "differential: the Linux probe failed (status $linux_status)" >&2; exit 1
fi
if [ $wine_status -ne 0 ]; then
  echo "differential: the Windows probe failed under wine (status $wine_status)" >&2; exit 1
fi

status=0
python3 "$here/diff_compare.py" "$work/linux.txt" "$work/wine.txt" "$@" >"$work/summary.txt" || status=$?
cat "$work/summary.txt"
exit $status
