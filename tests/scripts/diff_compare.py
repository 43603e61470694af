#!/usr/bin/env python3
"""Compares two outputs of the differential probe (Linux platform library
against Windows under wine) field by field.

Prints, per category, how many cases agree, then the disagreeing cases with
the fields that differ. Exit status 1 when a target is missed: every case of
the metric categories identical, and at least --bitmap-target of the glyph
bitmaps identical. Enumeration and face-mapping categories are reported but
do not decide the result unless --strict-enum is given.
"""
import argparse
import math
import re
import sys
from collections import OrderedDict

METRIC_CATEGORIES = ["codepage", "textmetrics", "getobject", "extent", "widths", "width_ranges", "glyph_metrics"]
BITMAP_CATEGORY = "glyph_bitmap"
ENUM_CATEGORIES = ["enum_families_all", "enum_families_face", "enum_fonts_all",
                   "enum_fonts_face", "enum_order"]
INFO_CATEGORIES = ["facemap", "platform", "font"]

FIELD = re.compile(r'(\w+)=("(?:[^"\\]|\\.)*"|\S+)')

# Deliberate differences: the Linux library refuses glyph bitmaps wider or
# taller than this (its rasteriser counts rows and columns in 16 bits),
# where Windows makes them. Such cases are named, not counted against.
MAX_BITMAP_SIDE = 32767


def over_bitmap_limit(category, key, a, wine):
    """True when linux refused a glyph whose wine bitmap is over the limit."""
    if category not in ("glyph_metrics", BITMAP_CATEGORY):
        return False
    metrics = wine.get(("glyph_metrics", key))
    if metrics is None:
        return False
    m = fields(metrics)
    try:
        side = max(int(m.get("bbX", 0)), int(m.get("bbY", 0)))
    except ValueError:
        return False
    if side <= MAX_BITMAP_SIDE:
        return False
    if category == "glyph_metrics":
        return a.get("size") == "-1"
    return a.get("fetch") == "none"


def load(path):
    cases = OrderedDict()
    with open(path, "r", encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            parts = line.split("\t", 2)
            if len(parts) < 3:
                parts += [""] * (3 - len(parts))
            category, key, rest = parts
            cases[(category, key)] = rest
    return cases


def fields(text):
    return OrderedDict(FIELD.findall(text))


def ink_diff(a, b):
    """Pixels that differ between two hex-dumped bitmaps of one box size."""
    ra, rb = a.get("rows"), b.get("rows")
    if ra is None or rb is None:
        return None
    ra, rb = ra.strip('"').split("/"), rb.strip('"').split("/")
    if len(ra) != len(rb) or any(len(x) != len(y) for x, y in zip(ra, rb)):
        return None
    n = 0
    for x, y in zip(ra, rb):
        if x:
            n += bin(int(x, 16) ^ int(y, 16)).count("1")
    return n


# Wine's behaviour that znvgdi does not copy, by name: such a case is
# counted and listed under the quirk's name, not as a disagreement.
def quirk(cat, key, a, b, linux, wine):
    """The name of the wine quirk that explains case `key`, or None."""
    if cat == "widths" and "|c" in key:
        # GetCharWidthA of one two-byte code writes two widths.
        fa, fb = fields(a), fields(b)
        if fb.get("spill") != "-12345" and {k: v for k, v in fa.items() if k != "spill"} == \
                {k: v for k, v in fb.items() if k != "spill"}:
            return "two widths for one two-byte code"
    if cat == "textmetrics":
        # Wine keeps fonts it made and hands one out again for a request
        # that differs in the letter case of the face name only, with the
        # first request's name: a font's face name then depends on what was
        # made before it.
        fa, fb = fields(a), fields(b)
        if fa.get("face", "").lower() == fb.get("face", "").lower() and \
                {k: v for k, v in fa.items() if k != "face"} == {k: v for k, v in fb.items() if k != "face"}:
            return "face name of an earlier font in other letter case"
    if cat == "width_ranges":
        # A range whose codes make more characters than codes (a high byte
        # that leads nothing is a character of its own): wine writes a width
        # for each character, past the end of the caller's array; znvgdi
        # writes the first ones only, one per code.
        fa, fb = fields(a), fields(b)
        wa, wb = fa.get("w", '""').strip('"'), fb.get("w", '""').strip('"')
        if fa.get("ok") == fb.get("ok") == "1" and fa.get("error") == fb.get("error") and \
                int(fb.get("written", 0)) > int(fa.get("written", 0)) and \
                wb.split(",")[:len(wa.split(","))] == wa.split(","):
            return "widths written past the end of the range"
    if cat == "glyph_bitmap":
        # A glyph of an embedded strike: only the strike's bytes of each row
        # written, the rest of the row's fill left as the buffer held it.
        fa, fb = fields(a), fields(b)
        if fa.get("keptPadding") == "0" and fb.get("keptPadding") not in (None, "0") and \
                {k: v for k, v in fa.items() if k != "keptPadding"} == \
                {k: v for k, v in fb.items() if k != "keptPadding"}:
            return "strike rows' fill bytes left unwritten"
    return None


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("linux")
    p.add_argument("wine")
    p.add_argument("--bitmap-target", type=float, default=95.0,
                   help="percent of glyph bitmaps that must agree (default 95)")
    p.add_argument("--strict-enum", action="store_true",
                   help="enumeration entries must agree too")
    p.add_argument("--gate", default="",
                   help="comma-separated categories that alone decide the result (default: all targets)")
    p.add_argument("--strict", action="append", default=[], metavar="CATEGORY",
                   help="this category must agree in every case too (repeatable)")
    p.add_argument("--list", type=int, default=25,
                   help="disagreeing cases listed per category (0: all)")
    args = p.parse_args()

    linux, wine = load(args.linux), load(args.wine)
    categories = OrderedDict()
    for k in list(wine.keys()) + list(linux.keys()):
        categories.setdefault(k[0], OrderedDict())[k] = None

    stats = OrderedDict()
    disagreements = OrderedDict()
    quirks = OrderedDict()
    deliberate = []
    for cat, keys in categories.items():
        agree = 0
        bad = []
        for k in keys:
            a, b = linux.get(k), wine.get(k)
            if a is None or b is None:
                bad.append((k[1], "only in " + ("wine" if a is None else "linux"), None))
                continue
            if a == b:
                agree += 1
                continue
            name = quirk(cat, k[1], a, b, linux, wine)
            if name:
                quirks.setdefault(name, []).append((cat, k[1]))
                agree += 1
                continue
            a, b = fields(a), fields(b)
            if over_bitmap_limit(cat, k[1], a, wine):
                agree += 1
                deliberate.append((cat, k[1]))
                continue
            diffs = []
            for name in OrderedDict.fromkeys(list(b.keys()) + list(a.keys())):
                if name == "rows":
                    continue
                if a.get(name) != b.get(name):
                    diffs.append("%s: linux=%s wine=%s" % (name, a.get(name), b.get(name)))
            extra = None
            if cat == BITMAP_CATEGORY:
                px = ink_diff(a, b)
                if px is not None:
                    extra = "%d pixels differ" % px
            bad.append((k[1], "; ".join(diffs) if diffs else "rows differ", extra))
        stats[cat] = (len(keys), agree)
        disagreements[cat] = bad

    gate = set(filter(None, args.gate.split(",")))
    failed = []
    print("differential summary (linux: %s, wine: %s)" % (args.linux, args.wine))
    print("%-20s %8s %8s %8s  %s" % ("category", "cases", "agree", "differ", "target"))
    for cat, (total, agree) in stats.items():
        # Floored, so that one disagreement never shows as 100.00%.
        pct = math.floor(10000.0 * agree / total) / 100.0 if total else 100.0
        if gate and cat not in gate:
            target = "(info)"
            ok = True
        elif cat in METRIC_CATEGORIES:
            target = "all"
            ok = agree == total
        elif cat == BITMAP_CATEGORY:
            target = ">= %.0f%%" % args.bitmap_target
            ok = pct >= args.bitmap_target
        elif (cat in ENUM_CATEGORIES and args.strict_enum) or cat in args.strict:
            target = "all"
            ok = agree == total
        else:
            target = "(info)"
            ok = True
        mark = "" if ok else "  MISSED"
        print("%-20s %8d %8d %8d  %-8s %6.2f%%%s" % (cat, total, agree, total - agree, target, pct, mark))
        if not ok:
            failed.append(cat)
    for cat in METRIC_CATEGORIES:
        if cat not in stats and (cat in gate if gate else cat not in ("codepage", "width_ranges")):
            print("%-20s missing from both outputs  MISSED" % cat)
            failed.append(cat)

    for name, cases in quirks.items():
        print("\n== wine quirk not copied: %s: %d cases (counted as agreeing)" % (name, len(cases)))
        for cat, key in cases[:args.list or len(cases)][:5]:
            print("  %s %s" % (cat, key))

    if deliberate:
        print("\n== deliberate: %d glyph cases over %d pixels a side, refused by the Linux library"
              % (len(deliberate), MAX_BITMAP_SIDE))
        for cat, key in deliberate[:args.list or len(deliberate)]:
            print("  %s %s" % (cat, key))

    for cat, bad in disagreements.items():
        if not bad:
            continue
        shown = bad if args.list == 0 else bad[:args.list]
        print("\n== %s: %d disagree%s" % (cat, len(bad),
                                         "" if len(shown) == len(bad) else " (first %d)" % len(shown)))
        for key, what, extra in shown:
            print("  %s: %s%s" % (key, what, " (%s)" % extra if extra else ""))

    print("\nresult: %s" % ("PASS" if not failed else "FAIL (" + ", ".join(failed) + ")"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
