// The device row writers, through a real memory DC: one SetPixel per set
// bit at the cursor's x and the row's y, and the cursor's end value.
#include <gtest/gtest.h>
#include <string.h>

#include <set>
#include <utility>
#include <vector>

#include "support/dib.h"
#include "raster/device_writer.h"

namespace {

// Nonzero, because Painted takes black for untouched, and with three different channel bytes, so a
// pixel with swapped channels fails the comparison there.
const COLORREF kColor = 0x00112233;

typedef std::set<std::pair<int, int>> Points;

// Every pixel of the DC that is no longer black.
Points Painted(const DibDC &dib)
{
    Points points;
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x) {
            // The scan covers just the bitmap, so points clipped away at negative x leave no trace
            // and the cases list only the visible ones.
            COLORREF c = GetPixel(dib.dc, x, y);
            if (c != 0) {
                EXPECT_EQ(c, kColor) << x << "," << y;
                points.insert({x, y});
            }
        }
    return points;
}

// One row to plot: start cursor, row y, packed bits, the pixels expected and the cursor
// afterwards, which is the start plus or minus 8 for each byte.
struct Case {
    const char *name;
    bool mirrored;
    int32_t cursor;
    int32_t y;
    std::vector<uint8_t> row;
    Points points;
    int32_t endCursor;
};

TEST(DeviceWriter, PlotsEverySetBit)
{
    // Bit 7 of a byte comes first, and mirrored rows step x down. In the two-byte mirrored case
    // 0xA0 sets bits 0 and 2, giving 40 and 38, 0x05 sets bits 13 and 15, giving 27 and 25, and
    // the cursor ends at 40 - 16 = 24.
    const Case cases[] = {
        {"both ends", false, 10, 5, {0x81}, {{10, 5}, {17, 5}}, 18},
        {"both ends mirrored", true, 10, 5, {0x81}, {{10, 5}, {3, 5}}, 2},
        {"full byte",
         false,
         20,
         1,
         {0xFF},
         {{20, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}, {26, 1}, {27, 1}},
         28},
        {"full byte mirrored",
         true,
         20,
         1,
         {0xFF},
         {{20, 1}, {19, 1}, {18, 1}, {17, 1}, {16, 1}, {15, 1}, {14, 1}, {13, 1}},
         12},
        // Negative x goes to the DC, which clips it.
        {"negative x", false, -2, 0, {0xC0}, {}, 6},
        {"negative x, visible rest", false, -2, 0, {0xFF}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, 6},
        {"clear row", false, 10, 2, {0, 0, 0, 0}, {}, 42},
        {"clear row mirrored", true, 40, 2, {0, 0, 0, 0}, {}, 8},
        {"fill bits are ink", false, 0, 3, {0x40, 0, 0, 0x01}, {{1, 3}, {31, 3}}, 32},
        {"two bytes mirrored", true, 40, 7, {0xA0, 0x05}, {{40, 7}, {38, 7}, {27, 7}, {25, 7}}, 24},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new bitmap for each case keeps the ink of earlier cases out of the comparison.
        DibDC dib(64, 8);
        ASSERT_TRUE(dib.Ready());
        ZNV_DeviceTarget target;
        memset(&target, 0, sizeof target);
        target.hdc = dib.dc;
        int32_t cursor = c.cursor;
        auto plot = c.mirrored ? PlotRowMirrored : PlotRowForward;
        plot(&target, c.row.data(), &cursor, c.y, static_cast<int32_t>(c.row.size()), kColor);
        EXPECT_EQ(Painted(dib), c.points);
        EXPECT_EQ(cursor, c.endCursor);
    }
}

TEST(DeviceWriter, NoBytesNoCallNoMove)
{
    DibDC dib(16, 4);
    ASSERT_TRUE(dib.Ready());
    ZNV_DeviceTarget target;
    memset(&target, 0, sizeof target);
    target.hdc = dib.dc;
    const uint8_t row[] = {0xFF};
    // A negative count must act like zero: the cursor stays at 3 and the 0xFF in the row leaves no
    // ink.
    for (int32_t count : {0, -1}) {
        for (bool mirrored : {false, true}) {
            int32_t cursor = 3;
            auto plot = mirrored ? PlotRowMirrored : PlotRowForward;
            plot(&target, row, &cursor, 1, count, kColor);
            EXPECT_EQ(cursor, 3);
        }
    }
    EXPECT_TRUE(Painted(dib).empty());
}

}  // namespace
