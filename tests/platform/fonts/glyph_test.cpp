// GetGlyphOutlineA: the 1-bit bitmap format, the glyph metrics and the
// bitmaps themselves against what wine 8 gives for the same font file.
#include <gtest/gtest.h>

#include <znvgdi.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "support/font_dc.h"
#include "support/glyph_fetch.h"

namespace {

// FNV-1a in 32 bits: xor first, then multiply, with the product wrapping modulo 2^32. Expected
// hashes depend on that order and on an unsigned of 32 bits. No bytes at all give the start value.
unsigned Fnv1a(const std::vector<unsigned char> &bytes)
{
    unsigned h = 2166136261u;
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 16777619u;
    }
    return h;
}

// Turns the x axis round by replacing the whole part of eM11 and leaving the rest of the unrotated
// matrix as it is.
MAT2 Mirrored()
{
    MAT2 m = RotationMatrix(0);
    m.eM11.value = -1;
    return m;
}

// Measured under wine 8 on DejaVuSans.ttf at -16 pixels.
TEST(GlyphOutline, MetricsAndBitmapsAsWine)
{
    // `size` is the row bytes times the rows: an A 11 wide and 12 high takes 4 * 12 = 48, and an l
    // turned by 270 degrees, 12 wide and 1 high, takes 4. The mirrored A has the hash of the
    // upright one because its bitmap is symmetrical; the origin and the advance tell them apart.
    struct Case {
        char c;
        double angle;  // -1: mirrored in x
        DWORD size;
        UINT bbx, bby;
        LONG ox, oy;
        SHORT incx, incy;
        unsigned hash;
    } cases[] = {
        {'A', 0, 48, 11, 12, 0, 12, 11, 0, 0x30bc9a8a},     {'A', 30, 64, 16, 16, -6, 16, 10, -6, 0x54db4638},
        {'A', 45, 68, 17, 17, -9, 17, 8, -8, 0xd2804799},   {'A', 90, 44, 12, 11, -12, 11, 0, -11, 0x3b2bf215},
        {'A', 180, 48, 11, 12, -11, 0, -11, 0, 0x1e34f5da}, {'A', 270, 44, 12, 11, 0, 0, 0, 11, 0x8141bc55},
        {'A', -1, 48, 11, 12, -11, 12, -11, 0, 0x30bc9a8a}, {'l', 0, 48, 1, 12, 1, 12, 3, 0, 0xe3feff85},
        {'l', 45, 40, 10, 10, -8, 10, 3, -3, 0x6ebd418a},   {'l', 270, 4, 12, 1, 0, -1, 0, 3, 0x487e27aa},
    };
    SelectedFontDC f("DejaVu Sans", -16);
    for (const Case &c : cases) {
        // A negative angle is a marker for the mirror matrix, so a clockwise turn has to be
        // written as 270, not -90.
        MAT2 m = c.angle < 0 ? Mirrored() : RotationMatrix(c.angle);
        Glyph g = Fetch(f.dc, UINT(c.c), m);
        SCOPED_TRACE(std::string(1, c.c) + " at " + std::to_string(c.angle));
        EXPECT_EQ(g.size, c.size);
        EXPECT_EQ(g.gm.gmBlackBoxX, c.bbx);
        EXPECT_EQ(g.gm.gmBlackBoxY, c.bby);
        EXPECT_EQ(g.gm.gmptGlyphOrigin.x, c.ox);
        EXPECT_EQ(g.gm.gmptGlyphOrigin.y, c.oy);
        EXPECT_EQ(g.gm.gmCellIncX, c.incx);
        EXPECT_EQ(g.gm.gmCellIncY, c.incy);
        // The padding bytes are hashed as well, so a stray bit outside the black box changes the
        // result.
        EXPECT_EQ(Fnv1a(g.bits), c.hash);
    }
}

TEST(GlyphOutline, RowsArePaddedTo32BitsTopFirstBit7Leftmost)
{
    SelectedFontDC f("Liberation Sans", -24);
    MAT2 m = RotationMatrix(0);
    // The printable ASCII codes after the space. The space has no ink and is covered by
    // BlankGlyphAndFailures.
    for (UINT c = 33; c < 127; c++) {
        Glyph g = Fetch(f.dc, c, m);
        ASSERT_NE(g.size, GDI_ERROR) << c;
        // Bytes per row, rounded up to whole 32-bit words: a width of 11 gives 4, 32 still gives
        // 4, and 33 gives 8.
        UINT pitch = ((g.gm.gmBlackBoxX + 31) >> 5) * 4;
        ASSERT_EQ(g.size, pitch * g.gm.gmBlackBoxY) << c;
        bool ink = false;
        for (UINT y = 0; y < g.gm.gmBlackBoxY; y++)
            for (UINT x = 0; x < pitch * 8; x++) {
                // Column 9 is in byte 1 under mask 0x40.
                bool set = g.bits[y * pitch + x / 8] & (0x80 >> (x % 8));
                // The columns from the black box's width to the end of the row are padding and
                // must be zero.
                if (x >= g.gm.gmBlackBoxX) {
                    EXPECT_FALSE(set) << "fill bit set in " << char(c);
                }
                ink |= set;
            }
        EXPECT_TRUE(ink) << char(c);
    }
    // 'l' is one column wide: bit 7 of the first byte of every row.
    SelectedFontDC d("DejaVu Sans", -16);
    Glyph l = Fetch(d.dc, 'l', m);
    ASSERT_EQ(l.gm.gmBlackBoxY, 12u);
    for (UINT y = 0; y < 12; y++) {
        EXPECT_EQ(l.bits[y * 4], 0x80);
        EXPECT_EQ(l.bits[y * 4 + 1] | l.bits[y * 4 + 2] | l.bits[y * 4 + 3], 0);
    }
    // Top row first: the dot of 'i' is in the first rows, not the last.
    Glyph i = Fetch(d.dc, 'i', m);
    EXPECT_NE(i.bits[0], 0);
    // First row whose leading byte is empty, the space between dot and stem. It stays -1 if there
    // is none, which fails the check below. Upside down, the longer stem would come first and push
    // the gap past row 3.
    int gap = -1;
    for (UINT y = 0; y < i.gm.gmBlackBoxY; y++)
        if (i.bits[y * 4] == 0) {
            gap = int(y);
            break;
        }
    EXPECT_GT(gap, 0);
    EXPECT_LT(gap, 4);
}

TEST(GlyphOutline, BlankGlyphAndFailures)
{
    SelectedFontDC f("DejaVu Sans", -16);
    MAT2 m = RotationMatrix(0);
    GLYPHMETRICS gm;
    // A fill pattern, so that a field the call leaves unwritten cannot pass as a zero.
    std::memset(&gm, 0xcc, sizeof gm);
    // Asking for the size of a blank glyph succeeds with 0 bytes and still fills the metrics, with
    // a black box of 1 by 1.
    EXPECT_EQ(GetGlyphOutlineA(f.dc, ' ', GGO_BITMAP, &gm, 0, nullptr, &m), 0u);
    EXPECT_EQ(gm.gmBlackBoxX, 1u);
    EXPECT_EQ(gm.gmBlackBoxY, 1u);
    EXPECT_EQ(gm.gmptGlyphOrigin.x, 0);
    EXPECT_EQ(gm.gmptGlyphOrigin.y, 0);
    EXPECT_EQ(gm.gmCellIncX, 5);
    EXPECT_EQ(gm.gmCellIncY, 0);
    unsigned char buffer[64];
    // The same glyph with a buffer is an error, so a caller has to stop at size 0 and not go on to
    // fetch bits.
    EXPECT_EQ(GetGlyphOutlineA(f.dc, ' ', GGO_BITMAP, &gm, sizeof buffer, buffer, &m), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineA(f.dc, 'A', GGO_BITMAP, &gm, 0, nullptr, nullptr), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineA(f.dc, 'A', GGO_BITMAP, &gm, 4, buffer, &m), GDI_ERROR);  // needs 48
    EXPECT_EQ(GetGlyphOutlineA(nullptr, 'A', GGO_BITMAP, &gm, 0, nullptr, &m), GDI_ERROR);
    // The metrics pointer may be null, unlike the matrix.
    EXPECT_EQ(GetGlyphOutlineA(f.dc, 'A', GGO_BITMAP, nullptr, 0, nullptr, &m), 48u);
    EXPECT_EQ(GetGlyphOutlineA(f.dc, 'A', GGO_METRICS, &gm, 0, nullptr, &m), 1u);
    EXPECT_EQ(gm.gmCellIncX, 11);
}

TEST(GlyphOutline, GrayFormatsHaveTheirLevelsAndFourBytePitch)
{
    SelectedFontDC f("DejaVu Sans", -20);
    MAT2 m = RotationMatrix(0);
    struct Case {
        UINT format;
        int maxLevel;
    } cases[] = {{GGO_GRAY2_BITMAP, 4}, {GGO_GRAY4_BITMAP, 16}, {GGO_GRAY8_BITMAP, 64}};
    for (const Case &c : cases) {
        GLYPHMETRICS gm;
        DWORD size = GetGlyphOutlineA(f.dc, 'O', c.format, &gm, 0, nullptr, &m);
        // One byte per pixel here, with rows rounded up to four bytes: 13 pixels take 16.
        UINT pitch = (gm.gmBlackBoxX + 3) / 4 * 4;
        ASSERT_EQ(size, pitch * gm.gmBlackBoxY);
        // 0xff is above the highest level of each format, so a byte left unwritten, padding
        // included, would push `top` to 255 and fail.
        std::vector<unsigned char> bits(size, 0xff);
        ASSERT_EQ(GetGlyphOutlineA(f.dc, 'O', c.format, &gm, size, bits.data(), &m), size);
        int top = 0;
        for (unsigned char v : bits)
            top = std::max(top, int(v));
        EXPECT_EQ(top, c.maxLevel);  // the ring of an O has fully covered pixels
    }
}

TEST(GlyphOutline, EscapementTurnsGlyphsAsAMatrixDoes)
{
    // Escapement is in tenths of a degree: 900 is the 90 degrees of the matrix used on the plain
    // font.
    SelectedFontDC plain("DejaVu Serif", -20), turned("DejaVu Serif", -20, FW_NORMAL, 0, 0, 900);
    for (UINT c : {UINT('g'), UINT('Q'), UINT('&')}) {
        Glyph a = Fetch(plain.dc, c, RotationMatrix(90));
        Glyph b = Fetch(turned.dc, c, RotationMatrix(0));
        EXPECT_EQ(a.size, b.size);
        EXPECT_EQ(a.bits, b.bits);
        EXPECT_EQ(a.gm.gmCellIncX, b.gm.gmCellIncX);
        EXPECT_EQ(a.gm.gmCellIncY, b.gm.gmCellIncY);
        // The comparisons above would also hold if both were turned the wrong way; this one fixes
        // the direction.
        EXPECT_LT(b.gm.gmCellIncY, 0);  // y grows downwards: text at 90 degrees goes up
    }
}

}  // namespace
