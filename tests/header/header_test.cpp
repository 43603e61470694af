// The public header beside other headers. Every unit draws the same line,
// so every include order must give the same draw and the same readings.
#ifdef _WIN32
#include <windows.h>
#else
#include <znvgdi.h>
#endif
#include <znv.h>

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <vector>

#include "host_draw.h"

namespace {

// Loose lower bounds showing that something was really drawn and measured. ExpectSame alone would
// accept units that all drew nothing.
void ExpectDrawn(const HostDraw &got, const char *unit)
{
    SCOPED_TRACE(unit);
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(got.extentResult, 0);
    EXPECT_GT(got.width, 20);
    EXPECT_GT(got.height, 10);
    EXPECT_GT(got.ascent, 10);
    EXPECT_GT(got.ink, 20);
}

// Exact equality, since the units draw the same line and differ only in how they include the
// headers.
void ExpectSame(const HostDraw &a, const HostDraw &b)
{
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.ascent, b.ascent);
    EXPECT_EQ(a.ink, b.ink);
    EXPECT_EQ(a.color, b.color);
}

TEST(Header, EveryIncludeOrderDrawsTheSame)
{
    const HostDraw first = DrawWithPlatformFirst();
    ExpectDrawn(first, "platform header first");
    // A COLORREF holds red in the low byte, so 0x563412 is red 0x12, green 0x34, blue 0x56;
    // swapped channels would show here.
    EXPECT_EQ(first.color, 0x563412u);
    const HostDraw after = DrawWithPlatformAfter();
    ExpectDrawn(after, "platform header after");
    ExpectSame(first, after);
    const HostDraw cxx = DrawWithZnvFirstCxx();
    ExpectDrawn(cxx, "C++, znv.h first");
    ExpectSame(first, cxx);
#ifdef ZNV_TEST_XMD
    const HostDraw xmd = DrawWithXmdFirst();
    ExpectDrawn(xmd, "Xmd.h first");
    ExpectSame(first, xmd);
#endif
}

TEST(Header, ColorsAndModesMatchThePlatform)
{
    // The last row leaves the 0 to 255 range on purpose. Each channel keeps its low byte: 256 + 7
    // gives 7, and both -1 and 0x1FF give 0xFF, so no channel may spill into its neighbour.
    const int cases[][3] = {{0, 0, 0}, {255, 255, 255}, {1, 2, 3}, {0x80, 0, 0xFF}, {256 + 7, -1, 0x1FF}};
    for (const auto &c : cases) {
        EXPECT_EQ(ZnvRgb(c[0], c[1], c[2]), PlatformRgb(c[0], c[1], c[2])) << c[0] << ", " << c[1] << ", " << c[2];
        EXPECT_EQ(ZNV_RGB(c[0], c[1], c[2]), RGB(c[0], c[1], c[2]));
    }
    EXPECT_TRUE(PlatformModesMatch());
    // The size comes from the C99 unit, which shows that C code sees the 104-byte layout too.
    EXPECT_EQ(FontDescSizeInC99(), 104);
}

// A W x H buffer described with ZNV_TARGET_FOR_BUFFER: text that runs past
// its right and bottom edges inks the last column and the last row, and
// nothing beyond them (the rest of each row's stride, the rows after).
TEST(Header, TargetForBufferCoversExactlyTheBuffer)
{
    // W is not a multiple of 8, so at 1 bpp the last column falls inside a byte: column 60 is mask
    // 0x08 of byte 7, and the bits after it must stay clear.
    constexpr int W = 61, H = 37, kGuardRows = 3;
    struct Case {
        int32_t format;
        int32_t stride;  // in the format's units
        int unitBytes;   // 0: bits
    };
    const Case cases[] = {
        {ZNV_FORMAT_1BPP, 9, 0},          {ZNV_FORMAT_8BPP, W + 5, 1},  {ZNV_FORMAT_24BPP, W * 3 + 7, 3},
        {ZNV_FORMAT_32BPP_ALT, W + 3, 4}, {ZNV_FORMAT_32BPP, W + 3, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        // Stride counts pixels for the 32-bit formats and bytes for the others: (61 + 3) * 4 = 256
        // bytes against 61 * 3 + 7 = 190 at 24 bpp.
        const size_t rowBytes = c.unitBytes == 4 ? c.stride * 4u : static_cast<size_t>(c.stride);
        // Held as 32-bit words so the buffer is aligned for the 4-byte formats. The size is
        // rounded up to whole words, and everything starts at zero, so any non-zero unit was
        // drawn.
        std::vector<uint32_t> block((rowBytes * (H + kGuardRows) + 3) / 4, 0);
        const uint8_t *bytes = reinterpret_cast<const uint8_t *>(block.data());

        ZNV_BitmapTarget target;
        memset(&target, 0, sizeof target);
        ZNV_TARGET_FOR_BUFFER(target, c.format, block.data(), W, H, c.stride);
        ZNV_FontDesc font;
        memset(&font, 0, sizeof font);
        font.height = -60;
        font.weight = 700;
        strcpy(font.faceName, "DejaVu Sans");
        ZNV_TextRequest request;
        memset(&request, 0, sizeof request);
        request.text = "MMMM";
        request.length = 4;
        request.textColor = ZNV_RGB(255, 255, 255);
        request.bkMode = ZNV_TRANSPARENT;

        ZNV_Context *context = ZNV_Initialize();
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(ZNV_SetDevice(context, nullptr, 0, &target, 0), 0);
        // The text starts at x = 31, 30 columns before the right edge, and four wide letters run
        // past it. y = 47 lies below the last row, 36, so the glyphs rise into the buffer and are
        // cut at its bottom.
        ASSERT_EQ(ZNV_DrwText(&request, W - 30, H + 10, context, &font), 0);
        ZNV_Release(context);

        // Whether the unit at (column, row) was written.
        auto inked = [&](int column, int row) {
            const uint8_t *line = bytes + row * rowBytes;
            // One bit per pixel, the leftmost in the high bit.
            if (c.unitBytes == 0)
                return (line[column / 8] & (0x80 >> (column % 8))) != 0;
            for (int i = 0; i < c.unitBytes; ++i)
                if (line[column * c.unitBytes + i])
                    return true;
            return false;
        };
        // The full stride in units, padding included: 72 at 1 bpp, 66 at 8 bpp and 64 at 32 bpp.
        const int unitsPerRow = c.unitBytes == 0 ? c.stride * 8 : static_cast<int>(rowBytes) / c.unitBytes;
        bool lastColumn = false, lastRow = false;
        for (int row = 0; row < H; ++row)
            lastColumn |= inked(W - 1, row);
        for (int column = 0; column < W; ++column)
            lastRow |= inked(column, H - 1);
        EXPECT_TRUE(lastColumn);
        EXPECT_TRUE(lastRow);
        // Rows of the buffer are checked from column W on, which is the stride padding; the guard
        // rows below are checked from column 0.
        for (int row = 0; row < H + kGuardRows; ++row)
            for (int column = row < H ? W : 0; column < unitsPerRow; ++column)
                ASSERT_FALSE(inked(column, row)) << "column " << column << " row " << row;
    }
}

TEST(Header, VersionIsTheProjectVersion)
{
    char version[32];
    // Joins the three numeric macros so that they cannot drift from the version string the build
    // supplies.
    snprintf(version, sizeof version, "%d.%d.%d", ZNV_VERSION_MAJOR, ZNV_VERSION_MINOR, ZNV_VERSION_PATCH);
    EXPECT_STREQ(version, ZNV_PROJECT_VERSION);
}

}  // namespace
