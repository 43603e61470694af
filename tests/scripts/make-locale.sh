#!/bin/sh
# Makes one locale (NAME is language_TERRITORY.CODESET) in DIR with
# localedef, for use through LOCPATH=DIR; the system's locales are left
# alone. A locale already made is kept.
#
#   make-locale.sh NAME DIR
set -e
name=$1 dir=$2
[ -n "$name" ] && [ -n "$dir" ] || { echo "usage: make-locale.sh NAME DIR" >&2; exit 2; }
[ -f "$dir/$name/LC_CTYPE" ] && exit 0
mkdir -p "$dir"
base=${name%%.*}
codeset=${name#*.}
[ "$codeset" != "$name" ] || codeset=UTF-8
# localedef warns about some sources and still writes the locale.
localedef -i "$base" -f "$codeset" "$dir/$name.tmp" >/dev/null 2>&1 || true
[ -f "$dir/$name.tmp/LC_CTYPE" ] || { echo "make-locale.sh: localedef made no $name" >&2; exit 1; }
rm -rf "${dir:?}/$name"
mv "$dir/$name.tmp" "$dir/$name"
