// Text in UTF-8 as the ANSI code page (65001): a character is one UTF-8
// sequence, drawn by its UTF-16 units with the wide glyph calls; an
// ill-formed stretch is one U+FFFD and never takes a line break or the
// end with it; the directions reorder and count characters; the extent
// measures each line's characters; a width is asked for by scalar value.
#include "support/walk_fixture.h"

using namespace walk_test;

namespace {

Glyph FetchWide(HDC dc, UINT unit)
{
    Glyph g;
    MAT2 m = Rotation(0.0);
    memset(&g.metrics, 0, sizeof g.metrics);
    g.size = GetGlyphOutlineW(dc, unit, GGO_BITMAP, &g.metrics, 0, nullptr, &m);
    if (g.size != GDI_ERROR && g.size > 0) {
        g.bits.assign(g.size, 0);
        GetGlyphOutlineW(dc, unit, GGO_BITMAP, &g.metrics, g.size, g.bits.data(), &m);
    }
    return g;
}

// Paints the units one after another from (x, y), as a line of orientation 0.
int PaintUnits(Canvas &canvas, HDC dc, const std::vector<UINT> &units, int x, int y)
{
    for (UINT unit : units) {
        Glyph g = FetchWide(dc, unit);
        Paint(canvas, g, x, y, 0);
        x += g.size == GDI_ERROR ? 0 : g.metrics.gmCellIncX;
    }
    return x;
}

TEST(Utf8Text, IsTheAnsiCodePage)
{
    EXPECT_EQ(GetACP(), 65001u);
}

// Each text against the UTF-16 units it must draw, on one line.
TEST(Utf8Text, DrawsEachSequenceAsItsUnits)
{
    const struct {
        const char *text;
        std::vector<UINT> units;
    } cases[] = {
        {"Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", {'Z', 'a', 0x17C, 0xF3, 0x142, 0x107}},
        {"\xD0\xA1\xD1\x8A", {0x421, 0x44A}},
        {"a\x80"
         "b",
         {'a', 0xFFFD, 'b'}},
        {"\x80\x80", {0xFFFD, 0xFFFD}},
        {"a\xED\xA0\x80"
         "b",
         {'a', 0xFFFD, 0xFFFD, 'b'}},
        {"\xE6\x97", {0xFFFD}},  // cut short by the end
        {"\xF0\x9F\x98\x80"
         "a",
         {0xD83D, 0xDE00, 'a'}},  // beyond U+FFFF: both halves
        {"\xC3", {0xFFFD}},
    };
    for (const auto &c : cases) {
        Canvas actual(300, 80), expected(300, 80);
        Session s(actual, 24);
        ASSERT_TRUE(s.Ready());
        EXPECT_EQ(s.Draw(c.text, 10, 50), 0);
        PaintUnits(expected, s.Dc(), c.units, 10, 50);
        std::string where;
        EXPECT_EQ(Differences(actual, expected, &where), 0) << c.text << ": " << where;
        EXPECT_GT(InkCount(expected), 0) << c.text;
    }
}

// A sequence cut short before a break or the end is one U+FFFD, and the
// break still breaks: the next line starts where a line feed puts it.
TEST(Utf8Text, CutShortSequenceLeavesTheBreak)
{
    for (const char *text : {"a\xE6\x97\nb", "a\xE6\x97\rb", "a\xE6\x97\r\nb", "a\xF0\x9F\x98\nb"}) {
        Canvas actual(300, 120), expected(300, 120);
        Session s(actual, 24);
        ASSERT_TRUE(s.Ready());
        EXPECT_EQ(s.Draw(text, 10, 40), 0);
        PaintUnits(expected, s.Dc(), {'a', 0xFFFD}, 10, 40);
        PaintUnits(expected, s.Dc(), {'b'}, 10, 40 + 24);
        std::string where;
        EXPECT_EQ(Differences(actual, expected, &where), 0) << where;
    }
}

// Direction 1 reverses characters, not bytes, and moves the pen by
// (n - 1) / n of the width for n characters.
TEST(Utf8Text, ReversalCountsCharacters)
{
    const char *text = "a\xC5\xBC\xE6\x97\xA5";  // a, U+017C, U+65E5 (missing in DejaVu)
    Canvas actual(300, 80), expected(300, 80);
    Session s(actual, 24);
    ASSERT_TRUE(s.Ready());
    SIZE extent = {0, 0};
    ASSERT_EQ(ZNV_GetTextExtent(s.context, text, &extent), 0);
    EXPECT_EQ(s.Draw(text, 200, 50, 1), 0);
    const int moved = 200 - (int)((2.0 / 3.0) * extent.cx);
    PaintUnits(expected, s.Dc(), {0x65E5, 0x17C, 'a'}, moved, 50);
    std::string where;
    EXPECT_EQ(Differences(actual, expected, &where), 0) << where;
}

// Directions 2 and 3: one character a line; 3 moves the pen up by
// (n - 1) lines of the text's height for n characters.
TEST(Utf8Text, OneCharacterPerLine)
{
    const char *text =
        "\xC5\xBC\x80"
        "b";  // U+017C, a stray byte, b
    for (int direction : {2, 3}) {
        Canvas actual(100, 300), expected(100, 300);
        Session s(actual, 24);
        ASSERT_TRUE(s.Ready());
        SIZE extent = {0, 0};
        ASSERT_EQ(ZNV_GetTextExtent(s.context, text, &extent), 0);
        const int y = 150;
        EXPECT_EQ(s.Draw(text, 10, y, direction), 0);
        std::vector<UINT> order = {0x17C, 0xFFFD, 'b'};
        int first = y;
        if (direction == 3) {
            order = {'b', 0xFFFD, 0x17C};
            first = y - 2 * extent.cy;
        }
        // Lines step down from the (moved) start by the font's pitch.
        for (size_t i = 0; i < order.size(); ++i)
            PaintUnits(expected, s.Dc(), {order[i]}, 10, first + 24 * (int)i);
        std::string where;
        EXPECT_EQ(Differences(actual, expected, &where), 0) << "direction " << direction << ": " << where;
    }
}

// The extent measures each line's units with the wide call; an empty line
// is still an "l".
TEST(Utf8Text, ExtentMeasuresTheUnits)
{
    Canvas canvas(100, 40);
    Session s(canvas, 24);
    ASSERT_TRUE(s.Ready());
    const WCHAR line[] = {'a', 0x17C, 0xD83D, 0xDE00, 0xFFFD};
    SIZE wide = {0, 0}, l = {0, 0};
    ASSERT_TRUE(GetTextExtentPoint32W(s.Dc(), line, 5, &wide));
    ASSERT_TRUE(GetTextExtentPointA(s.Dc(), "l", 1, &l));
    TEXTMETRICA tm;
    ASSERT_EQ(ZNV_GetTextMetrics(s.context, &tm), 0);
    SIZE extent = {0, 0};
    ASSERT_EQ(ZNV_GetTextExtent(s.context, "a\xC5\xBC\xF0\x9F\x98\x80\xE6\x97\n\n", &extent), 0);
    EXPECT_EQ(extent.cx, std::max(wide.cx, l.cx));
    EXPECT_EQ(extent.cy, wide.cy + 2 * l.cy + 2 * tm.tmExternalLeading);
}

// A character width by scalar value, beyond U+FFFF too.
TEST(Utf8Text, CharWidthTakesScalarValues)
{
    Canvas canvas(100, 40);
    Session s(canvas, 24);
    ASSERT_TRUE(s.Ready());
    for (UINT code : {0x41u, 0x17Cu, 0x44Au, 0xFFFDu, 0x1D400u, 0x10041u}) {
        INT expected[2] = {-1, -1};
        ASSERT_TRUE(GetCharWidth32W(s.Dc(), code, code, expected));
        int32_t width = -1;
        EXPECT_EQ(ZNV_GetCharWidth(s.context, code, &width), 0);
        EXPECT_EQ(width, expected[0]) << code;
    }
    int32_t z = 0, bar = 0;
    ZNV_GetCharWidth(s.context, 0x17C, &z);
    ZNV_GetCharWidth(s.context, '|', &bar);
    EXPECT_NE(z, bar);  // not the low byte's character, as GetCharWidthA reads it
}

}  // namespace
