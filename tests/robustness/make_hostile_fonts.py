#!/usr/bin/env python3
"""Writes TrueType fonts that no sane foundry ships, for the robustness
tests and the font-file fuzzer's seeds (python3-fonttools):

  hostile-tall.ttf     "A" is 8 x 16384 units at 16 units an em (and the
                       ascent as tall): 32,768 pixels tall at a 32-pixel em
  hostile-metrics.ttf  head, hhea and OS/2 at the ends of their ranges
  hostile-loca.ttf     a loca table whose last offsets point past glyf
  hostile-glyph.ttf    "W" claims 32,768 points in a few bytes: it never loads

  make_hostile_fonts.py OUTPUT_DIR
"""
import os
import struct
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

CHARS = "ABW"


def box(width, height, left=0, bottom=0):
    pen = TTGlyphPen(None)
    pen.moveTo((left, bottom))
    pen.lineTo((left, bottom + height))
    pen.lineTo((left + width, bottom + height))
    pen.lineTo((left + width, bottom))
    pen.closePath()
    return pen.glyph()


def build(family, units_per_em, glyphs, advance, ascent, descent, extreme=False):
    order = [".notdef"] + ["g%d" % i for i in range(len(CHARS))]
    fb = FontBuilder(units_per_em, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({ord(c): "g%d" % i for i, c in enumerate(CHARS)})
    outlines = {".notdef": box(advance // 2, ascent // 2)}
    for i in range(len(CHARS)):
        outlines["g%d" % i] = glyphs[i]
    fb.setupGlyf(outlines)
    fb.setupHorizontalMetrics({name: (advance, 0) for name in order})
    fb.setupHorizontalHeader(ascent=ascent, descent=descent)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    # Latin 1 in the code page range: the catalog takes Western fonts.
    fb.setupOS2(sTypoAscender=ascent, sTypoDescender=descent, usWinAscent=ascent,
                usWinDescent=-descent, ulCodePageRange1=1, achVendID="ZNVT")
    fb.setupPost()
    font = fb.font
    if extreme:
        head, hhea, os2 = font["head"], font["hhea"], font["OS/2"]
        head.xMin, head.yMin, head.xMax, head.yMax = -32768, -32768, 32767, 32767
        hhea.ascent, hhea.descent, hhea.lineGap = 32767, -32768, 32767
        hhea.advanceWidthMax = 65535
        hhea.minLeftSideBearing, hhea.minRightSideBearing = -32768, -32768
        hhea.xMaxExtent = 32767
        os2.usWinAscent, os2.usWinDescent = 65535, 65535
        os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = 32767, -32768, 32767
        os2.xAvgCharWidth = 32767
        os2.yStrikeoutSize, os2.yStrikeoutPosition = 32767, -32768
        font["post"].underlinePosition, font["post"].underlineThickness = -32768, 32767
    return font


def save(font, path, recalc=True):
    # The same bytes at every run: fixed dates.
    font.recalcTimestamp = False
    font["head"].created = font["head"].modified = 0x7C259DC0
    font.recalcBBoxes = recalc
    font.save(path)


def point_loca_past_glyf(path):
    """Rewrites the last loca offsets to lie far beyond the glyf table."""
    data = bytearray(open(path, "rb").read())
    tables = {}
    count = struct.unpack(">H", data[4:6])[0]
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag.decode()] = (offset, length)
    long_format = struct.unpack(">h", data[tables["head"][0] + 50:tables["head"][0] + 52])[0] == 1
    offset, length = tables["loca"]
    entries = length // (4 if long_format else 2)
    for k in range(entries - 2, entries):  # the last glyph and the end
        if long_format:
            struct.pack_into(">I", data, offset + 4 * k, 0x7FFFFFF0)
        else:
            struct.pack_into(">H", data, offset + 2 * k, 0xFFF0)
    open(path, "wb").write(bytes(data))


def overstate_last_glyph_points(path):
    """Rewrites the last glyph's end point to 32,767: its data is far short."""
    data = bytearray(open(path, "rb").read())
    tables = {}
    count = struct.unpack(">H", data[4:6])[0]
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag.decode()] = (offset, length)
    long_format = struct.unpack(">h", data[tables["head"][0] + 50:tables["head"][0] + 52])[0] == 1
    loca, length = tables["loca"]
    entries = length // (4 if long_format else 2)
    if long_format:
        start = struct.unpack_from(">I", data, loca + 4 * (entries - 2))[0]
    else:
        start = struct.unpack_from(">H", data, loca + 2 * (entries - 2))[0] * 2
    # numberOfContours, the box, then the first contour's end point.
    struct.pack_into(">H", data, tables["glyf"][0] + start + 10, 0x7FFF)
    open(path, "wb").write(bytes(data))


def write_fonts(out):
    os.makedirs(out, exist_ok=True)
    # The ascent covers the tall glyph, so that it is not clipped to the
    # font's ascent and descent on the way.
    tall = build("Hostile Tall", 16, [box(8, 16384), box(8, 8), box(12, 12)], 10, 16400, -4)
    save(tall, os.path.join(out, "hostile-tall.ttf"))
    metrics = build("Hostile Metrics", 16, [box(8, 12), box(8, 8), box(12, 12)], 10, 16, -4,
                    extreme=True)
    save(metrics, os.path.join(out, "hostile-metrics.ttf"), recalc=False)
    loca = build("Hostile Loca", 1000, [box(600, 700), box(500, 700), box(900, 700)], 1000, 800, -200)
    path = os.path.join(out, "hostile-loca.ttf")
    save(loca, path)
    point_loca_past_glyf(path)
    glyph = build("Hostile Glyph", 1000, [box(600, 700), box(500, 700), box(900, 700)], 1000, 800, -200)
    path = os.path.join(out, "hostile-glyph.ttf")
    save(glyph, path)
    overstate_last_glyph_points(path)


if __name__ == "__main__":
    write_fonts(sys.argv[1])
