#!/usr/bin/env bash
# Builds znv-render (preset linux-x64, without tests) and renders the
# showcase into out/: faces and sizes, the four directions, the four axis
# orientations, the five pixel formats, a rotation sequence, a
# device-context target, and text in Polish, Russian and Japanese (in one
# string, and in each one's own code page). Ends by printing the paths of the pictures.
# Installs only the build and font packages (tools/setup-deps.sh showcase).
# ZNV_SKIP_SETUP=1 skips installing; ZNV_BUILD_DIR is the folder of the
# builds (default build; this one builds in ZNV_BUILD_DIR/showcase).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup-deps.sh showcase
build="${ZNV_BUILD_DIR:-build}/showcase"
cmake --preset linux-x64 -B "$build" -DZNV_BUILD_TESTS=OFF -DZNV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target znv-render >/dev/null
render="$build/tools/znv-render"

out=out
mkdir -p "$out"

# Only the DejaVu, Liberation and IPA Gothic fonts, so the pictures are the
# same on every machine.
mkdir -p "$out/.fontconfig/cache"
cat >"$out/.fontconfig/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/fonts/truetype/liberation2</dir>
  <dir>/usr/share/fonts/opentype/ipafont-gothic</dir>
  <cachedir>$PWD/$out/.fontconfig/cache</cachedir>
</fontconfig>
EOF
export FONTCONFIG_FILE="$PWD/$out/.fontconfig/fonts.conf"

made=()
# DRAW_ENV: NAME=VALUE words for the program's environment only (given to
# the shell itself, a locale it lacks would make it warn).
draw() {
  local file="$out/$1"
  shift
  env ${DRAW_ENV:-} "$render" -o "$file" "$@"
  made+=("$file")
}

pangram=$'The quick brown fox\njumps over the lazy dog'

# Faces and sizes, named loosely as a host would name them.
draw faces-dejavu-sans-18.png -F "DejaVu Sans" -s 18 "$pangram"
draw faces-dejavu-serif-italic-32.png -F "dejavu-serif italic" --italic -s 32 -c navy "$pangram"
draw faces-liberation-mono-bold-24.png -F "liberation_mono bold" -s 24 -c "#8b0000" "$pangram"
draw faces-liberation-serif-bold-italic-48.png -F "Liberation Serif Bold Italic" -s 48 \
  -c "#004d40" -b "#fff8e1" "Crisp 1-bit text"
draw faces-dejavu-sans-condensed-28.png -F "DejaVu Sans Condensed bold" -s 28 \
  -c white -b "#263238" "Condensed, bold: 0123456789"
draw faces-latin1.png -F "liberation sans" -s 30 -c "#4a148c" "Café, naïve, Ærø, «£ 42 €»"

# The four text directions.
for d in ltr rtl vertical vertical-reversed; do
  draw "direction-$d.png" -F "DejaVu Sans Mono bold" -s 28 -d "$d" -c "#1a237e" "znv 123"
done

# The four axis orientations of the target.
for a in normal mirror-x flip-y mirror-x-flip-y; do
  draw "axes-$a.png" -F "DejaVu Serif" -s 32 --axes "$a" -c "#b71c1c" "Axes: $a"
done

# The five pixel formats.
for f in 1 8 24 32 32alt; do
  draw "format-$f.png" -F "Liberation Sans" -s 30 --format "$f" -c "#e65100" -b "#e3f2fd" \
    "format $f"
done
draw format-32-transparent.png -F "Liberation Sans bold" -s 30 -b transparent -c "#2e7d32" \
  "transparent background"

# A rotation sequence: twelve draws, each turned 30 degrees further.
draw rotation-sheet.png -F "DejaVu Sans bold" -s 22 --step 30 --frames 12 --columns 6 \
  -c "#0d47a1" -b "#fafafa" "znv turns"
draw rotation-45.png -F "Liberation Serif" -s 36 -a 45 -c "#3e2723" $'Forty-five\ndegrees'

# A device context: a DIB section of the program's own, painted pixel by
# pixel through SetPixel.
draw device-context.png -F "DejaVu Sans" -s 30 --target dc -c "#880e4f" -b "#fce4ec" \
  "Drawn on a device context"

# Any language in one string: znv-render hands the library UTF-8 (code
# page 65001) whatever the locale.
draw text-polish-russian-japanese-utf8.png -F "IPAGothic" -s 28 -c "#4a148c" \
  $'Zażółć gęślą jaźń\nСъешь же ещё этих булок\n日本語のテキスト、カタカナ'

# Text beyond Latin-1 as a host of one ANSI code page has it: each in a
# locale of its own (made privately), whose code page the text is
# converted to (--code-page ansi).
locales="$PWD/$out/.locales"
in_locale() {
  local name=$1
  shift
  sh tests/scripts/make-locale.sh "$name" "$locales"
  DRAW_ENV="LOCPATH=$locales LC_ALL=$name" draw "$@" --code-page ansi
}
in_locale pl_PL.UTF-8 text-polish-1250.png -F "DejaVu Sans" -s 28 -c "#b71c1c" \
  $'Zażółć gęślą jaźń\nŁódź, Kraków, Gdańsk'
in_locale ru_RU.UTF-8 text-russian-1251.png -F "DejaVu Serif" -s 28 -c "#0d47a1" \
  $'Съешь же ещё этих мягких\nфранцузских булок'
in_locale ja_JP.UTF-8 text-japanese-932.png -F "IPAゴシック" -s 28 -c "#1b5e20" \
  $'いろはにほへと ちりぬるを\n日本語のテキスト、カタカナ'

# The two pictures for choosing a font and size: a chart of the printable
# ASCII codes, and one line at each height from 8 to 24 pixels.
draw chart-dejavu-sans-mono-16.png --chart 0x20-0x7E -F "DejaVu Sans Mono" -s 16 -c "#1b5e20"
draw waterfall-liberation-sans-8-24.png --waterfall 8-24 -F "Liberation Sans" -c "#263238"

printf '%s\n' "${made[@]}"
