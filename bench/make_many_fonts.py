#!/usr/bin/env python3
"""Writes COUNT small TrueType fonts, each its own family ("Generated
00001" ...), and a fontconfig file that lists them beside the standard
font set, for the context-start benchmark at scale (python3-fonttools):

  make_many_fonts.py OUTPUT_DIR COUNT STANDARD_FONTS_DIR

One font is built; the others are its bytes with the digits of the
family name changed, in both name encodings. The checksums stay those of
the first font: neither FreeType nor fontconfig checks them.
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
TEMPLATE = "00000"


def box(width, height):
    pen = TTGlyphPen(None)
    pen.moveTo((0, 0))
    pen.lineTo((0, height))
    pen.lineTo((width, height))
    pen.lineTo((width, 0))
    pen.closePath()
    return pen.glyph()


def template_bytes(path):
    order = [".notdef"] + ["g%d" % i for i in range(len(CHARS))]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({ord(c): "g%d" % i for i, c in enumerate(CHARS)})
    fb.setupGlyf({name: box(500, 700) for name in order})
    fb.setupHorizontalMetrics({name: (600, 0) for name in order})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Generated " + TEMPLATE, "styleName": "Regular"})
    # Latin 1 in the code page range: the catalogue takes Western fonts.
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200,
                ulCodePageRange1=1, achVendID="ZNVB")
    fb.setupPost()
    font = fb.font
    font.recalcTimestamp = False
    font["head"].created = font["head"].modified = 0x7C259DC0
    font.save(path)
    return open(path, "rb").read()


def main():
    out, count, standard = os.path.abspath(sys.argv[1]), int(sys.argv[2]), os.path.abspath(sys.argv[3])
    fonts = os.path.join(out, "fonts")
    os.makedirs(fonts, exist_ok=True)
    data = template_bytes(os.path.join(out, "template.ttf"))
    ascii_mark = TEMPLATE.encode("ascii")
    wide_mark = TEMPLATE.encode("utf-16-be")
    assert ascii_mark in data and wide_mark in data
    for n in range(1, count + 1):
        digits = "%05d" % n
        path = os.path.join(fonts, "generated-%s.ttf" % digits)
        if os.path.exists(path):
            continue
        body = data.replace(ascii_mark, digits.encode("ascii")).replace(wide_mark, digits.encode("utf-16-be"))
        with open(path, "wb") as f:
            f.write(body)
    with open(os.path.join(out, "fonts.conf"), "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                "<fontconfig>\n  <dir>%s</dir>\n  <dir>%s</dir>\n  <cachedir>%s</cachedir>\n"
                "</fontconfig>\n" % (standard, fonts, os.path.join(out, "cache")))


if __name__ == "__main__":
    main()
