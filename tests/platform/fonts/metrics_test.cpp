// CreateFontA's meaning of each value, face mapping, GetObjectA and
// GetTextFaceA, and text metrics, extents and widths checked against the
// numbers wine 8 gives for the same font files.
#include <gtest/gtest.h>

#include <znvgdi.h>

#include <cstring>
#include <string>

#include "support/font_dc.h"

namespace {

// Fills the record with a pattern first, so fields that are not written stand out. EXPECT is used
// because gtest's ASSERT macros cannot return from a function with a result; after a failure the
// caller goes on with the pattern.
TEXTMETRICA Metrics(const SelectedFontDC &f)
{
    TEXTMETRICA tm;
    std::memset(&tm, 0xcc, sizeof tm);
    EXPECT_TRUE(GetTextMetricsA(f.dc, &tm));
    return tm;
}

// The name of the face the mapper chose, in the font's own spelling, which may differ from the one
// asked for. It is empty if the call writes nothing.
std::string Face(const SelectedFontDC &f)
{
    char name[LF_FACESIZE] = {};
    GetTextFaceA(f.dc, sizeof name, name);
    return name;
}

TEST(FontMetrics, AsWineReportsThem)
{
    // A negative height asks for an em size and a positive one for a cell height. In each row
    // ascent and descent add up to tmHeight; DejaVu Sans at -16 has 15 + 4 = 19, and 19 less the
    // internal leading of 3 is the 16 asked for. At 12 it gets a cell of 11, the size staying
    // within the request.
    struct Case {
        const char *face;
        int height;
        LONG tmHeight, ascent, descent, internal, external, ave, max;
        BYTE pitch;
    } cases[] = {
        {"DejaVu Sans", -8, 9, 7, 2, 1, 0, 4, 23, 39},
        {"DejaVu Sans", -16, 19, 15, 4, 3, 0, 8, 45, 39},
        {"DejaVu Sans", -24, 28, 22, 6, 4, 0, 12, 68, 39},
        {"DejaVu Sans", 12, 11, 9, 2, 2, 0, 5, 28, 39},
        {"DejaVu Sans", 20, 20, 16, 4, 3, 0, 9, 48, 39},
        {"DejaVu Sans Condensed", -16, 19, 15, 4, 3, 0, 7, 41, 39},
        {"Liberation Serif", -16, 17, 14, 3, 2, 1, 9, 29, 23},
        {"Liberation Serif", 12, 12, 10, 2, 1, 0, 6, 20, 23},
        {"Liberation Mono", -16, 18, 13, 5, 2, 0, 10, 20, 54},
        {"Liberation Mono", 20, 20, 15, 5, 2, 0, 11, 22, 54},
    };
    for (const Case &c : cases) {
        SelectedFontDC f(c.face, c.height);
        TEXTMETRICA tm = Metrics(f);
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
        EXPECT_EQ(tm.tmHeight, c.tmHeight);
        EXPECT_EQ(tm.tmAscent, c.ascent);
        EXPECT_EQ(tm.tmDescent, c.descent);
        EXPECT_EQ(tm.tmInternalLeading, c.internal);
        EXPECT_EQ(tm.tmExternalLeading, c.external);
        EXPECT_EQ(tm.tmAveCharWidth, c.ave);
        EXPECT_EQ(tm.tmMaxCharWidth, c.max);
        // The low bits are TMPF flags, and TMPF_FIXED_PITCH set means variable pitch. So 39 and 23
        // are variable swiss and roman faces, while 54, with that bit clear, is the fixed-pitch
        // modern one.
        EXPECT_EQ(tm.tmPitchAndFamily, c.pitch);
        // From here on the values are the same for every row, whatever the face or height.
        EXPECT_EQ(tm.tmWeight, 400);
        EXPECT_EQ(tm.tmFirstChar, 30);
        EXPECT_EQ(tm.tmLastChar, 255);
        EXPECT_EQ(tm.tmDefaultChar, 31);
        EXPECT_EQ(tm.tmBreakChar, 32);
        EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
        EXPECT_EQ(tm.tmDigitizedAspectX, 96);
    }
}

TEST(FontMetrics, HeightIsEmSizeWhenNegativeCellWhenPositiveSixteenWhenZero)
{
    for (int em : {8, 11, 13, 16, 23, 37, 72}) {
        SelectedFontDC f("Liberation Sans", -em);
        TEXTMETRICA tm = Metrics(f);
        // Rounding to whole pixels can put the difference one off: Liberation Serif at -16 gives
        // 17 - 2 = 15.
        EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, em, 1) << em;
    }
    for (int cell : {10, 13, 16, 29, 80}) {
        SelectedFontDC f("DejaVu Serif", cell);
        TEXTMETRICA tm = Metrics(f);
        // A cell height is an upper limit; the result may fall short by up to two pixels but must
        // not exceed it.
        EXPECT_LE(tm.tmHeight, cell) << cell;
        EXPECT_GE(tm.tmHeight, cell - 2) << cell;
    }
    // Zero behaves as a cell height of +16, not as an em size of -16, which would give a taller
    // cell of 19.
    SelectedFontDC zero("DejaVu Sans", 0), sixteen("DejaVu Sans", 16);
    EXPECT_EQ(Metrics(zero).tmHeight, Metrics(sixteen).tmHeight);
    EXPECT_EQ(Metrics(zero).tmAscent, Metrics(sixteen).tmAscent);
    // Heights beyond what a font can take give the smallest size, as in wine.
    SelectedFontDC huge("DejaVu Sans", -100000);
    EXPECT_EQ(Metrics(huge).tmHeight, 1);
}

TEST(FontMetrics, WeightItalicAndWidth)
{
    // Above weight 550 the Bold face is taken, and its own weight of 700 is reported, not the one
    // requested. A width sets the average and stretches the rest in proportion: from 8 to 10 takes
    // the maximum from 45 to 56. Simulated bold adds one pixel, 43 to 44 for the Oblique face.
    struct Case {
        const char *face;
        int weight, italic, width;
        LONG tmWeight;
        BYTE tmItalic;
        LONG ave, max;
    } cases[] = {
        {"DejaVu Sans", 400, 0, 0, 400, 0, 8, 45},
        {"DejaVu Sans", 550, 0, 0, 400, 0, 8, 45},
        {"DejaVu Sans", 551, 0, 0, 700, 0, 9, 49},  // the Bold face
        {"DejaVu Sans", 900, 0, 0, 700, 0, 9, 49},
        {"DejaVu Sans", 400, 1, 0, 400, 255, 8, 43},  // the Oblique face
        {"DejaVu Sans", 400, 0, 10, 400, 0, 10, 56},  // widened
        // Bold simulated on the Oblique face (asked for by its full name).
        {"DejaVu Sans Oblique", 700, 0, 0, 700, 255, 9, 44},
    };
    for (const Case &c : cases) {
        SelectedFontDC f(c.face, -16, c.weight, c.italic, c.width);
        TEXTMETRICA tm = Metrics(f);
        SCOPED_TRACE(std::string(c.face) + " weight " + std::to_string(c.weight));
        EXPECT_EQ(tm.tmWeight, c.tmWeight);
        EXPECT_EQ(tm.tmItalic, c.tmItalic);
        EXPECT_EQ(tm.tmAveCharWidth, c.ave);
        EXPECT_EQ(tm.tmMaxCharWidth, c.max);
    }
}

TEST(FontMapping, ExactNameFullNameOrTheDefaultFace)
{
    // Family names and full names match, the former in any letter case, and what is reported is
    // the family name. "DejaVu Sans Book" matches neither, since Book is a style name that is not
    // part of the full name, so it gets the default face like an unknown name.
    struct Case {
        const char *asked;
        const char *face;
    } cases[] = {
        {"DejaVu Sans", "DejaVu Sans"},
        {"dejavu SANS mono", "DejaVu Sans Mono"},
        {"DejaVu Sans Bold", "DejaVu Sans"},
        {"Liberation Serif Italic", "Liberation Serif"},
        {"Arial", "Liberation Sans"},
        {"No Such Face", "Liberation Sans"},
        {"", "Liberation Sans"},
        {"DejaVu Sans Book", "Liberation Sans"},
    };
    for (const Case &c : cases) {
        SelectedFontDC f(c.asked, -16);
        ASSERT_NE(f.font, nullptr) << c.asked;
        EXPECT_EQ(Face(f), c.face) << c.asked;
    }
    // A full name picks that face whatever the weight asked.
    SelectedFontDC bold("DejaVu Sans Bold", -16, FW_NORMAL);
    EXPECT_EQ(Metrics(bold).tmWeight, 700);
}

TEST(FontObject, GetObjectGivesTheLogFontAsCreated)
{
    // Values that mapping would change are chosen on purpose: weight 600, italic 1 and a
    // lower-case name must come back as given, not as the selected face's 700, 255 and "DejaVu
    // Serif".
    HFONT font = CreateFontA(-17, 3, 450, 450, 600, 1, 1, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "dejavu serif");
    ASSERT_NE(font, nullptr);
    // A null buffer asks for the size needed.
    EXPECT_EQ(GetObjectA(font, 0, nullptr), int(sizeof(LOGFONTA)));
    LOGFONTA lf;
    std::memset(&lf, 0x55, sizeof lf);
    // With a buffer of size 0 the result is still the full 60, so the return value alone does not
    // show that anything was copied.
    EXPECT_EQ(GetObjectA(font, 0, &lf), 60);
    EXPECT_EQ(lf.lfHeight, 0x55555555);  // size 0 writes nothing
    // A size beyond the record is cut down to its 60 bytes.
    EXPECT_EQ(GetObjectA(font, 100, &lf), 60);
    EXPECT_EQ(lf.lfHeight, -17);
    EXPECT_EQ(lf.lfWidth, 3);
    EXPECT_EQ(lf.lfEscapement, 450);
    EXPECT_EQ(lf.lfOrientation, 450);
    EXPECT_EQ(lf.lfWeight, 600);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    EXPECT_STREQ(lf.lfFaceName, "dejavu serif");
    unsigned char part[8];
    std::memset(part, 0x55, sizeof part);
    // A short buffer gets the leading bytes and their count. Byte 5 keeps its fill, which shows
    // that the copy stopped in time.
    EXPECT_EQ(GetObjectA(font, 5, part), 5);
    EXPECT_EQ(part[0], 0xef);  // -17, low byte first
    EXPECT_EQ(part[5], 0x55);
    DeleteObject(font);
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

TEST(FontObject, TextFaceTruncatesAndCounts)
{
    SelectedFontDC f("dejavu sans", -12);
    char name[8];
    // The size includes the terminator but the result does not: 5 leaves room for four letters,
    // and 4 is returned.
    EXPECT_EQ(GetTextFaceA(f.dc, 5, name), 4);
    EXPECT_STREQ(name, "Deja");
    // A null buffer gives the length with the terminator, 11 + 1, so the result can be used
    // directly as a buffer size.
    EXPECT_EQ(GetTextFaceA(f.dc, 0, nullptr), 12);
    EXPECT_EQ(GetTextFaceA(nullptr, 8, name), 0);
}

TEST(TextExtent, WidthsAndExtentsAsWine)
{
    SelectedFontDC f("DejaVu Sans", -16);
    struct Case {
        char c;
        int width;
    } widths[] = {{'A', 11}, {'H', 12}, {'l', 4}, {'W', 16}};
    for (const Case &c : widths) {
        // Start values that are not valid widths, so a call that reports success without writing
        // is caught.
        INT w = -1, w32 = -1;
        EXPECT_TRUE(GetCharWidthA(f.dc, UINT(c.c), UINT(c.c), &w));
        EXPECT_TRUE(GetCharWidth32A(f.dc, UINT(c.c), UINT(c.c), &w32));
        EXPECT_EQ(w, c.width) << c.c;
        EXPECT_EQ(w32, c.width) << c.c;
    }
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(f.dc, "Hello, World!", 13, &size));
    EXPECT_EQ(size.cx, 103);
    // The height of an extent is the font's tmHeight, 19 at this size, whatever the letters.
    EXPECT_EQ(size.cy, 19);
    EXPECT_TRUE(GetTextExtentPointA(f.dc, "l", 1, &size));
    EXPECT_EQ(size.cx, 4);
    // An empty string succeeds and has no height either, so cy cannot stand in for the line
    // height.
    EXPECT_TRUE(GetTextExtentPointA(f.dc, "", 0, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    // The count is of bytes, and an extent is the sum of the widths.
    INT range[5];
    // Both ends of the range are included, so A to E writes five widths and the array must hold
    // last - first + 1 of them.
    ASSERT_TRUE(GetCharWidthA(f.dc, 'A', 'E', range));
    EXPECT_TRUE(GetTextExtentPointA(f.dc, "ABCDEFG", 5, &size));
    EXPECT_EQ(size.cx, range[0] + range[1] + range[2] + range[3] + range[4]);
    // Simulated bold adds a pixel to every advance.
    SelectedFontDC fake("DejaVu Sans Oblique", -16, FW_BOLD);
    INT a = 0;
    EXPECT_TRUE(GetCharWidthA(fake.dc, 'A', 'A', &a));
    // One more than the 11 of the plain face.
    EXPECT_EQ(a, 12);
    // A range that runs backwards is refused, not taken as empty.
    EXPECT_FALSE(GetCharWidthA(f.dc, 'B', 'A', range));
    EXPECT_FALSE(GetCharWidthA(f.dc, 0x141, 0x143, range));  // no double-byte codes in code page 1252
    EXPECT_FALSE(GetTextMetricsA(nullptr, nullptr));
    EXPECT_FALSE(GetTextExtentPointA(nullptr, "A", 1, &size));
}

}  // namespace
