#!/usr/bin/env python3
"""Generates znvgdi's tables of the single-byte ANSI code pages, and of the
code page and the script names of the font enumeration that each locale
name gives, from what the Windows API does under wine (dump_codepage.c and
dump_scripts.c, cross-built and run in a wine prefix of their own, the
latter over fonts that cover every script but Symbol).

    tools/codepages/generate.py [--work DIR]

Writes src/platform/core/codepage_single_byte.cpp,
src/platform/core/codepage_locales.cpp and the tests' record of what wine
did, tests/platform/core/single_byte_reference.txt (--pages-only: the
single-byte pages and their record, no locales). Needs i686-w64-mingw32-gcc and wine;
makes the prefix in DIR (default: a temporary folder). The locale names are
those glibc ships sources for (/usr/share/i18n/locales), with and without
territory, and a few more; a name need not be installed, since wine takes the code page of
LC_ALL from its name alone.
"""
import argparse
import os
import subprocess
import sys
import tempfile

SINGLE_BYTE = [874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258]
KNOWN = set(SINGLE_BYTE) | {932, 936, 949, 950}
# UTF-8: wine gives it to the locales that have no ANSI code page of their own.
UTF8 = 65001
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "src", "platform", "core")
REFERENCE = os.path.join(HERE, "..", "..", "tests", "platform", "core", "single_byte_reference.txt")
REFERENCE_HEADER = """# What the Windows API does with each single-byte ANSI code page, as
# tools/codepages/generate.py saw it under wine; do not edit.
# "page N" starts a code page. "b BYTE CHAR ok|fails": the byte decodes to
# CHAR, and MB_ERR_INVALID_CHARS accepts or refuses it. "c CHAR LOOSE
# STRICT": the character encodes to these bytes with and without
# WC_NO_BEST_FIT_CHARS ("!" marks the default character used); every
# character not listed encodes as "3f!" both ways."""


def wine_env(prefix, **extra):
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k not in ("LANG", "DISPLAY")}
    env.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    env.update(extra)
    return env


def run(exe, prefix, args, **extra):
    extra.setdefault("FONTCONFIG_FILE", SCRIPT_CONF[0])
    out = subprocess.run(["wine", exe] + args, env=wine_env(prefix, **extra), check=True,
                         stdout=subprocess.PIPE).stdout
    return out.decode("utf-8").replace("\r", "")


def single_byte_page(exe, prefix, cp, record):
    """The 256 decoded bytes, the bytes MB_ERR_INVALID_CHARS refuses, and
    the best-fit codes: characters with no byte of their own that encode
    to one anyway without WC_NO_BEST_FIT_CHARS. `record` receives wine's
    answers: every byte, and every character that encodes to more than the
    default character."""
    chars, strict_fails, back, best_fit = [0] * 256, [], {}, []
    record.append("page %d" % cp)
    for line in run(exe, prefix, [str(cp)]).splitlines():
        p = line.split()
        if p[0] == "b":
            b, c = int(p[1], 16), int(p[3], 16)
            if p[2] != "1" or p[6] != "0":
                sys.exit("code page %d: byte %02x is not one character" % (cp, b))
            chars[b] = c
            if p[4] == "0":
                strict_fails.append(b)
            back.setdefault(c, b)
            record.append("b %02x %04x %s" % (b, c, "ok" if p[4] != "0" else "fails"))
            continue
        c, loose, strict = int(p[1], 16), p[2], p[3]
        if loose != "3f!" or strict != "3f!":
            record.append("c %04x %s %s" % (c, loose, strict))
        own = back.get(c)
        if own is not None:
            # The code takes the first byte that decodes to it, both ways.
            if loose != "%02x" % own or strict != loose:
                sys.exit("code page %d: U+%04X encodes as %s/%s, not %02x" % (cp, c, loose, strict, own))
        elif strict != "3f!":
            sys.exit("code page %d: U+%04X without best fit gives %s" % (cp, c, strict))
        elif loose != "3f!":
            if len(loose) != 2:
                sys.exit("code page %d: U+%04X best fit %s is not one byte" % (cp, c, loose))
            best_fit.append((c, int(loose, 16)))
    return chars, strict_fails, best_fit


# The fonts.conf of every wine run (set in main).
SCRIPT_CONF = [""]

# Windows locales that glibc has no source for.
EXTRA_NAMES = ["zh_MO"]


def locale_names():
    names = set(EXTRA_NAMES)
    for entry in os.listdir("/usr/share/i18n/locales"):
        base, _, modifier = entry.partition("@")
        language, sep, territory = base.partition("_")
        if not sep or not language.isalpha() or not language.islower() or not territory.isupper():
            continue
        names.add(language)
        names.add(base)
        if modifier:
            names.add(base + "@" + modifier)
    return sorted(names)


# The charsets whose script names are translated, in the order of the
# generated rows (Symbol has no font here to show its name).
SCRIPT_CHARSETS = [0, 238, 204, 161, 162, 177, 178, 186, 163, 222, 128, 134, 129, 136, 130]
SCRIPT_FONTS = ["/usr/share/fonts/truetype/freefont", "/usr/share/fonts/truetype/wqy"]


def full_name(name):
    # POSIX puts the codeset before the modifier.
    base, _, modifier = name.partition("@")
    return base + ".UTF-8" + ("@" + modifier if modifier else "")


def locale_code_pages(exe, prefix):
    """Locale name -> (ANSI code page, user language id)."""
    table = {}
    for name in locale_names():
        acp, langid = run(exe, prefix, ["acp"], LC_ALL=full_name(name)).split()
        table[name] = (int(acp), int(langid))
    return table


def locale_scripts(exe, prefix):
    table = {}
    for name in locale_names():
        names = {}
        for line in run(exe, prefix, [], LC_ALL=full_name(name)).splitlines():
            charset, _, text = line.partition(" ")
            names[int(charset)] = text
        if any(c not in names for c in SCRIPT_CHARSETS):
            sys.exit("%s: no script name for some charsets: %s" % (name, sorted(names)))
        table[name] = tuple(names[c] for c in SCRIPT_CHARSETS)
    return table


def write(path, text):
    with open(path, "w") as f:
        f.write(text)
    print("wrote", os.path.relpath(path))


def hex_rows(values, fmt, per_row):
    items = [fmt % v for v in values]
    return "\n".join("    " + ", ".join(items[i:i + per_row]) + "," for i in range(0, len(items), per_row))


def single_byte_source(pages):
    parts = ["""// codepage_single_byte.cpp - the single-byte ANSI code pages, as Windows
// has them. Generated by tools/codepages/generate.py from the Windows API
// under wine; do not edit.
#include "codepage.h"

namespace znvgdi {
namespace {
"""]
    for cp, (chars, strict_fails, best_fit) in pages.items():
        mask = [0] * 8
        for b in strict_fails:
            mask[b >> 5] |= 1 << (b & 31)
        parts.append("const WCHAR kBytes%d[256] = {\n%s\n};\n" % (cp, hex_rows(chars, "0x%04X", 12)))
        parts.append("const uint32_t kStrictFails%d[8] = {%s};\n" % (cp, ", ".join("0x%08X" % m for m in mask)))
        parts.append("const BestFit kBestFit%d[] = {\n%s\n};\n" %
                     (cp, hex_rows(best_fit, "{0x%04X, 0x%02X}", 7)))
    parts.append("""const SingleBytePage kPages[] = {
%s
};

}  // namespace

const SingleBytePage *SingleBytePageOf(UINT codePage)
{
    for (const SingleBytePage &page : kPages)
        if (page.id == codePage)
            return &page;
    return nullptr;
}

}  // namespace znvgdi
""" % "\n".join("    {%d, kBytes%d, kStrictFails%d, kBestFit%d, sizeof kBestFit%d / sizeof kBestFit%d[0]}," %
                ((cp,) * 6) for cp in pages))
    return "\n".join(parts)


def locale_source(table, scripts):
    def effective(cp):
        return cp if cp in KNOWN or cp == UTF8 else 1252

    english = scripts["en_US"]
    sets = [english]
    for name in sorted(scripts):
        if scripts[name] not in sets:
            sets.append(scripts[name])

    def value(name):
        cp, langid = table.get(name, (1252, 0x409))
        return effective(cp), sets.index(scripts.get(name, english)), langid

    rows = []
    for name in table:
        base = name.partition("@")[0]
        # A modifier is listed where it changes what its name gives.
        if "@" in name and value(name) == value(base):
            continue
        if "@" in name or value(name) != (1252, 0, 0x409):
            rows.append((name.lower(),) + value(name))
    rows.sort()
    unknown = sorted(name for name, (cp, _) in table.items() if effective(cp) == 1252 and cp != 1252)
    wrapped, line = [], "//"
    for name in unknown or ["(none)"]:
        if len(line) + len(name) + 1 > 78:
            wrapped.append(line)
            line = "//"
        line += " " + name
    wrapped.append(line)
    return """// codepage_locales.cpp - the ANSI code page of each locale name, the
// language of the script names of the font enumeration and the language id
// of the user, as wine takes them from the language, territory and
// modifier of the locale. Generated by tools/codepages/generate.py; do not
// edit. Every other name gives 1252, English and 0x0409. The names that
// wine gives UTF-8 (65001) keep it; names for which wine gives another code
// page that znvgdi has no table for give 1252 as to the code page:
%s
#include "process_locale.h"

namespace znvgdi {

const LocaleCodePage kLocaleCodePages[] = {
%s
};

const size_t kLocaleCodePageCount = sizeof kLocaleCodePages / sizeof kLocaleCodePages[0];

// UTF-8, one row per language, in the charset order of ScriptNamesOf.
const char *const kScriptNames[][%d] = {
%s
};

const size_t kScriptNameSetCount = sizeof kScriptNames / sizeof kScriptNames[0];

}  // namespace znvgdi
""" % ("\n".join(wrapped),
       "\n".join('    {"%s", %d, %d, 0x%04X},' % row for row in rows), len(SCRIPT_CHARSETS),
       "\n".join("    {%s}," % ", ".join(c_string(n) for n in names) for names in sets))


def c_string(text):
    out = '"'
    for byte in text.encode("utf-8"):
        out += chr(byte) if 32 <= byte < 127 and chr(byte) not in '"\\?' else "\\%03o" % byte
    return out + '"'


def script_font_set(work):
    root = os.path.join(work, "scripts")
    os.makedirs(os.path.join(root, "cache"), exist_ok=True)
    conf = os.path.join(root, "fonts.conf")
    with open(conf, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n<fontconfig>\n')
        for d in SCRIPT_FONTS:
            f.write("  <dir>%s</dir>\n" % d)
        f.write("  <cachedir>%s/cache</cachedir>\n</fontconfig>\n" % root)
    return conf


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--work", help="folder for the probe and its wine prefix")
    p.add_argument("--pages-only", action="store_true", help="the single-byte pages only, no locales")
    args = p.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="znv-codepages-")
    os.makedirs(work, exist_ok=True)
    exe = os.path.join(work, "dump_codepage.exe")
    subprocess.run(["i686-w64-mingw32-gcc", "-O2", "-o", exe, os.path.join(HERE, "dump_codepage.c")], check=True)
    scripts_exe = os.path.join(work, "dump_scripts.exe")
    subprocess.run(["i686-w64-mingw32-gcc", "-O2", "-o", scripts_exe, os.path.join(HERE, "dump_scripts.c"),
                    "-lgdi32"], check=True)
    conf = script_font_set(work)
    SCRIPT_CONF[0] = conf
    prefix = os.path.join(work, "wine")
    if not os.path.exists(os.path.join(prefix, "system.reg")):
        subprocess.run(["wineboot", "-i"], env=wine_env(prefix, WINEARCH="win32", FONTCONFIG_FILE=conf),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=wine_env(prefix))
    record = [REFERENCE_HEADER]
    pages = {cp: single_byte_page(exe, prefix, cp, record) for cp in SINGLE_BYTE}
    write(os.path.join(OUT, "codepage_single_byte.cpp"), single_byte_source(pages))
    write(REFERENCE, "\n".join(record) + "\n")
    if not args.pages_only:
        write(os.path.join(OUT, "codepage_locales.cpp"),
              locale_source(locale_code_pages(exe, prefix), locale_scripts(scripts_exe, prefix)))
    subprocess.run(["wineserver", "-k"], env=wine_env(prefix))


if __name__ == "__main__":
    main()
