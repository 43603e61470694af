// 1-bit glyphs from an embedded bitmap strike: AR PL UMing carries strikes
// for 11 to 16 pixels. At the identity matrix a glyph comes from the strike
// of the font's size (a fake bold one pixel wider), otherwise from the
// outline. Values of wine under code page 936, where 0xB0CD is U+5DF4.
#include "support/font_dc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct StrikeCase {
    int height, weight;
    double degrees;
    UINT bbX, bbY;
    int originX, originY, incX, incY;
};

const StrikeCase kCases[] = {
    {-12, FW_NORMAL, 0, 11, 11, 0, 10, 12, 0},  // the strike (the outline is 12 by 12)
    {-12, FW_BOLD, 0, 12, 11, 0, 10, 13, 0},      {-16, FW_NORMAL, 0, 15, 15, 0, 14, 16, 0},
    {-16, FW_NORMAL, 30, 20, 20, -6, 19, 14, -8},  // turned: the outline
    {-24, FW_NORMAL, 0, 19, 20, 3, 19, 24, 0},     // no strike of 24 pixels
};

TEST(EmbeddedStrike, ServesOneBitGlyphsAtTheIdentityMatrix)
{
    ASSERT_EQ(GetACP(), 936u);
    for (const StrikeCase &c : kCases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.weight << " " << c.degrees);
        SelectedFontDC f("AR PL UMing CN", c.height, c.weight);
        MAT2 m = RotationMatrix(c.degrees);
        GLYPHMETRICS gm{};
        DWORD size = GetGlyphOutlineA(f.dc, 0xB0CD, GGO_BITMAP, &gm, 0, nullptr, &m);
        ASSERT_NE(size, GDI_ERROR);
        EXPECT_EQ(size, ((gm.gmBlackBoxX + 31) >> 5) * 4 * gm.gmBlackBoxY);
        EXPECT_EQ(gm.gmBlackBoxX, c.bbX);
        EXPECT_EQ(gm.gmBlackBoxY, c.bbY);
        EXPECT_EQ(gm.gmptGlyphOrigin.x, c.originX);
        EXPECT_EQ(gm.gmptGlyphOrigin.y, c.originY);
        EXPECT_EQ(gm.gmCellIncX, c.incX);
        EXPECT_EQ(gm.gmCellIncY, c.incY);
        std::vector<BYTE> bits(size);
        ASSERT_EQ(GetGlyphOutlineA(f.dc, 0xB0CD, GGO_BITMAP, &gm, size, bits.data(), &m), size);
        // A strike's ink reaches the box's first and last row (a turned
        // outline's box has a margin).
        size_t pitch = ((gm.gmBlackBoxX + 31) >> 5) * 4;
        auto rowInk = [&](size_t row) {
            for (size_t i = 0; i < pitch; i++)
                if (bits[row * pitch + i])
                    return true;
            return false;
        };
        if (c.degrees == 0) {
            EXPECT_TRUE(rowInk(0));
            EXPECT_TRUE(rowInk(gm.gmBlackBoxY - 1));
        }
    }
}

// A fake bold strike glyph is the regular one with each pixel doubled to
// the right.
TEST(EmbeddedStrike, FakeBoldWidensEveryRowByOnePixel)
{
    MAT2 m = RotationMatrix(0);
    GLYPHMETRICS regular{}, bold{};
    std::vector<BYTE> a(256), b(256);
    {
        SelectedFontDC f("AR PL UMing CN", -12);
        ASSERT_EQ(GetGlyphOutlineA(f.dc, 0xB0CD, GGO_BITMAP, &regular, 256, a.data(), &m), 44u);
    }
    {
        SelectedFontDC f("AR PL UMing CN", -12, FW_BOLD);
        ASSERT_EQ(GetGlyphOutlineA(f.dc, 0xB0CD, GGO_BITMAP, &bold, 256, b.data(), &m), 44u);
    }
    for (size_t row = 0; row < regular.gmBlackBoxY; row++) {
        uint32_t r = uint32_t(a[row * 4]) << 24 | uint32_t(a[row * 4 + 1]) << 16 | uint32_t(a[row * 4 + 2]) << 8;
        uint32_t w = uint32_t(b[row * 4]) << 24 | uint32_t(b[row * 4 + 1]) << 16 | uint32_t(b[row * 4 + 2]) << 8;
        EXPECT_EQ(w, r | (r >> 1)) << "row " << row;
    }
}

}  // namespace
