// The frame-buffer row writers: where set bits land in every format, both
// directions, the column clip and what each format stores.
#include <gtest/gtest.h>
#include <string.h>

#include <set>
#include <vector>

#include "raster/row_writers.h"

namespace {

const COLORREF kColor = 0x00112233;  // red 0x33, green 0x22, blue 0x11
// Differs from each byte of kColor, so Columns can tell a written pixel by its first byte.
const uint8_t kUntouched = 0xEE;
const int32_t kFormats[] = {1, 2, 4, 16, 32};

// Size of the extent for columns 0 to width inclusive: width 20 in format 4 gives 63 bytes, 21
// pixels of 3. Width -1 gives 0 in every format, so the whole buffer then counts as guard.
int BytesPerRow(int32_t format, int32_t width)
{
    switch (format) {
    case 1: return (width >> 3) + 1;
    case 2: return width + 1;
    case 4: return 3 * width + 3;
    default: return 4 * (width + 1);
    }
}

// A frame buffer of one row at a chosen offset, with guard bytes around
// the extent the writer may touch.
struct Frame {
    ZNV_BitmapTarget target;
    std::vector<uint8_t> memory;
    // In the units the writers count: 4-byte words for formats 16 and 32, bytes for the others.
    int32_t rowOffset;
    size_t start;  // byte index of the row in memory

    Frame(int32_t format, int32_t width, int32_t offset = 3)
    {
        memset(&target, 0, sizeof target);
        target.format = format;
        target.width = width;
        rowOffset = offset;
        // The 64 leading guard bytes come first, then the offset: 3 puts the row at byte 76 for
        // the word formats and at 67 for the others.
        start = 64 + (format == 16 || format == 32 ? 4 * offset : offset);
        // The 1-bit writer ORs into the row, so that format starts from zeros; 0xEE would already
        // look like ink.
        memory.assign(start + BytesPerRow(format, width) + 64, format == 1 ? 0 : kUntouched);
        // Points past the guard but not at the row, so a writer that ignored rowOffset would touch
        // bytes before start and fail GuardsIntact.
        target.pixels = memory.data() + 64;
    }

    void Write(bool mirrored, const std::vector<uint8_t> &row, int32_t *cursor, COLORREF color = kColor)
    {
        auto writer = mirrored ? WriteRowMirrored : WriteRowForward;
        const RasterState state = PrepareRaster(&target, mirrored ? 1 : 0, color);
        writer(&state, row.data(), cursor, rowOffset, static_cast<int32_t>(row.size()));
    }

    // Columns that received a pixel.
    std::set<int32_t> Columns() const
    {
        std::set<int32_t> columns;
        // Column width itself is included, since the clip lets it through.
        for (int32_t c = 0; c <= target.width; ++c) {
            const uint8_t *row = memory.data() + start;
            bool set = false;
            switch (target.format) {
            // The leftmost pixel is the top bit: column 10 is byte 1, mask 0x80 >> 2 = 0x20.
            case 1: set = row[c >> 3] & (0x80 >> (c & 7)); break;
            case 2: set = row[c] != kUntouched; break;
            case 4: set = row[3 * c] != kUntouched; break;
            default: set = row[4 * c] != kUntouched; break;
            }
            if (set)
                columns.insert(c);
        }
        return columns;
    }

    // Nothing outside the row's extent changed.
    bool GuardsIntact() const
    {
        uint8_t fill = target.format == 1 ? 0 : kUntouched;
        size_t end = start + BytesPerRow(target.format, target.width);
        for (size_t i = 0; i < memory.size(); ++i)
            if ((i < start || i >= end) && memory[i] != fill)
                return false;
        return true;
    }
};

// The expected columns are the clipped result, while endCursor ignores clipping: it is the start
// plus or minus 8 for each row byte.
struct PlacementCase {
    const char *name;
    bool mirrored;
    int32_t width;
    int32_t cursor;
    std::vector<uint8_t> row;
    std::set<int32_t> columns;
    int32_t endCursor;
};

TEST(RowWriters, PlacementAndClipInEveryFormat)
{
    // A bit counts when its column lies in 0 to width. In the mirrored right clip case the bits
    // fall on 23 down to 16, width 20 drops 23, 22 and 21, and the cursor still ends at 23 - 8 =
    // 15.
    const PlacementCase cases[] = {
        {"first bit", false, 100, 10, {0x80}, {10}, 18},
        {"last bit", false, 100, 10, {0x01}, {17}, 18},
        {"last bit mirrored", true, 100, 10, {0x01}, {3}, 2},
        {"first bit mirrored", true, 100, 10, {0x80}, {10}, 2},
        {"left clip", false, 100, -3, {0xFF}, {0, 1, 2, 3, 4}, 5},
        {"width is inside", false, 20, 18, {0xFF}, {18, 19, 20}, 26},
        {"mirrored left clip", true, 100, 2, {0xFF}, {0, 1, 2}, -6},
        {"mirrored right clip", true, 20, 23, {0xFF}, {16, 17, 18, 19, 20}, 15},
        {"two bytes", false, 100, 0, {0xA0, 0x05}, {0, 2, 13, 15}, 16},
        {"two bytes mirrored", true, 100, 40, {0xA0, 0x05}, {40, 38, 27, 25}, 24},
        {"clear row", false, 100, 10, {0, 0, 0, 0}, {}, 42},
        {"clear row mirrored", true, 100, 10, {0, 0, 0, 0}, {}, -22},
        {"width zero", false, 0, -1, {0xFF}, {0}, 7},
        {"width negative", false, -1, 0, {0xFF}, {}, 8},
        {"all right of width", false, 5, 6, {0xFF}, {}, 14},
        {"fill bits are ink", false, 100, 0, {0, 0, 0, 0x01}, {31}, 32},
    };
    for (int32_t format : kFormats) {
        for (const PlacementCase &c : cases) {
            SCOPED_TRACE(testing::Message() << "format " << format << ", " << c.name);
            // A new frame each time, since 1-bit rows only gain bits and old ink would stay
            // visible.
            Frame frame(format, c.width);
            int32_t cursor = c.cursor;
            frame.Write(c.mirrored, c.row, &cursor);
            EXPECT_EQ(frame.Columns(), c.columns);
            EXPECT_EQ(cursor, c.endCursor);
            EXPECT_TRUE(frame.GuardsIntact());
        }
    }
}

TEST(RowWriters, StoresOfEachFormat)
{
    const int32_t column = 5;
    struct Case {
        int32_t format;
        std::vector<uint8_t> bytes;  // at the pixel's first byte
    } cases[] = {
        {2, {0x33}},
        {4, {0x11, 0x22, 0x33}},
        {16, {0x33, 0x22, 0x11, 0x00}},
        {32, {0x33, 0x22, 0x11, 0x00}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        Frame frame(c.format, 100);
        int32_t cursor = column;
        frame.Write(false, {0x80}, &cursor);
        // The pixel size turns the column into a byte offset, so column 5 starts at byte 15 of the
        // row in format 4.
        size_t size = c.format == 2 ? 1 : c.format == 4 ? 3 : 4;
        const uint8_t *pixel = frame.memory.data() + frame.start + size * column;
        EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + c.bytes.size()), c.bytes);
    }
    // Bits 24-31 of the color go out with formats 16 and 32 only.
    for (int32_t format : {16, 32}) {
        // 0xAB is expected in the fourth byte of the pixel because the word is stored low byte
        // first: 33 22 11 AB.
        Frame frame(format, 100);
        int32_t cursor = 0;
        frame.Write(false, {0x80}, &cursor, 0xAB112233);
        EXPECT_EQ(frame.memory[frame.start + 3], 0xAB);
    }
    Frame frame8(2, 100);
    int32_t cursor = 0;
    frame8.Write(false, {0x80}, &cursor, 0xAB112233);
    EXPECT_EQ(frame8.memory[frame8.start], 0x33);
}

TEST(RowWriters, OneBitOrsAndNeverClears)
{
    // Mirrored from column 9: column 9 is bit 6, column 8 bit 7 of byte 1.
    Frame frame(1, 100);
    // This bit is column 15, which the row doesn't reach. ORing 0x40 and 0x80 into it gives 0xC1,
    // whereas a plain store would lose it.
    frame.memory[frame.start + 1] = 0x01;
    int32_t cursor = 9;
    frame.Write(true, {0xC0}, &cursor);
    EXPECT_EQ(frame.memory[frame.start + 1], 0xC1);
    EXPECT_EQ(frame.memory[frame.start], 0x00);
    EXPECT_EQ(cursor, 1);

    Frame full(1, 15);
    // With all bits set beforehand, the zero bits of 0xAA and 0x55 would show up as cleared pixels
    // if the writer stored instead of ORed.
    full.memory.assign(full.memory.size(), 0xFF);
    cursor = 0;
    full.Write(false, {0xAA, 0x55}, &cursor);
    for (uint8_t b : full.memory)
        EXPECT_EQ(b, 0xFF);
}

TEST(RowWriters, WordFormatsCountTheRowOffsetInWords)
{
    // Row 2 of stride 100, column 5: word 205, byte 820.
    for (int32_t format : {16, 32}) {
        SCOPED_TRACE(format);
        std::vector<uint8_t> memory(1024, kUntouched);
        ZNV_BitmapTarget target;
        memset(&target, 0, sizeof target);
        target.format = format;
        target.width = 100;
        target.stride = 100;
        target.pixels = memory.data();
        int32_t cursor = 5;
        const uint8_t row[] = {0x80};
        const RasterState state = PrepareRaster(&target, 0, kColor);
        WriteRowForward(&state, row, &cursor, 2 * target.stride, 1);
        // The whole buffer is checked because a writer that took the offset as bytes would put the
        // pixel at 200 + 4 * 5 = 220.
        for (size_t i = 0; i < memory.size(); ++i) {
            bool inPixel = i >= 820 && i < 824;
            if (!inPixel) {
                ASSERT_EQ(memory[i], kUntouched) << i;
            }
        }
        EXPECT_EQ(memory[820], 0x33);
        EXPECT_EQ(memory[823], 0x00);
    }
    // The byte formats count it in bytes.
    std::vector<uint8_t> memory(1024, kUntouched);
    ZNV_BitmapTarget target;
    memset(&target, 0, sizeof target);
    target.format = 4;
    target.width = 100;
    target.pixels = memory.data();
    int32_t cursor = 5;
    const uint8_t row[] = {0x80};
    const RasterState state = PrepareRaster(&target, 1, kColor);
    // Offset 200 is taken as bytes here, so column 5 starts at 200 + 3 * 5 = 215. The first bit of
    // a row lands on the cursor in either direction.
    WriteRowMirrored(&state, row, &cursor, 200, 1);
    EXPECT_EQ(memory[215], 0x11);
    EXPECT_EQ(memory[216], 0x22);
    EXPECT_EQ(memory[217], 0x33);
}

TEST(RowWriters, NothingHappens)
{
    std::vector<uint8_t> memory(512, kUntouched);
    const uint8_t row[] = {0xFF, 0xFF};
    // Unknown formats and row sizes of zero or less leave the cursor alone, but a null pixel
    // pointer with a known format still moves it, so the position advances though nothing is
    // drawn.
    struct Case {
        const char *name;
        int32_t format;
        int32_t rowBytes;
        bool cursorMoves;
        bool nullPixels;
    } cases[] = {
        {"format 0", 0, 2, false, false},     {"format 3", 3, 2, false, false},
        {"format 8", 8, 2, false, false},     {"format 24", 24, 2, false, false},
        {"format 33", 33, 2, false, false},   {"format -1", -1, 2, false, false},
        {"row bytes 0", 32, 0, false, false}, {"row bytes -4", 2, -4, false, false},
        {"null pixels", 32, 2, true, true},   {"null pixels 1-bit", 1, 2, true, true},
    };
    for (const Case &c : cases) {
        for (bool mirrored : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (mirrored ? " mirrored" : ""));
            ZNV_BitmapTarget target;
            memset(&target, 0, sizeof target);
            target.format = c.format;
            target.width = 100;
            target.pixels = c.nullPixels ? nullptr : memory.data();
            int32_t cursor = 7;
            auto writer = mirrored ? WriteRowMirrored : WriteRowForward;
            const RasterState state = PrepareRaster(&target, mirrored ? 1 : 0, kColor);
            writer(&state, row, &cursor, 0, c.rowBytes);
            // Two row bytes hold 16 bits, so 7 becomes 23 forward and -9 mirrored.
            EXPECT_EQ(cursor, c.cursorMoves ? (mirrored ? 7 - 16 : 7 + 16) : 7);
            for (uint8_t b : memory)
                ASSERT_EQ(b, kUntouched);
        }
    }
}

// What a draw hands the writers: the pixel memory of the five formats only,
// the stride whatever the format, the color in each format's own form.
TEST(RasterState, PixelsStrideAndInkByFormat)
{
    // Only its address is used: no row is written in this test.
    unsigned char memory[4];
    struct Case {
        int32_t format;
        bool valid;
        // Format 2 keeps the red byte alone, and format 4 the color with red and blue exchanged,
        // so that its low byte 0x11 is the first one stored.
        uint32_t ink;
    } cases[] = {
        {1, true, kColor},  {2, true, 0x33},    {4, true, 0x332211}, {16, true, kColor},  {32, true, kColor},
        {0, false, kColor}, {3, false, kColor}, {8, false, kColor},  {24, false, kColor}, {-1, false, kColor},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        ZNV_BitmapTarget target;
        memset(&target, 0, sizeof target);
        target.format = c.format;
        target.stride = 40;
        target.width = 30;
        target.height = 20;
        target.pixels = memory;
        // A flag of 3 checks that a nonzero value other than 1 also counts as mirrored.
        const RasterState state = PrepareRaster(&target, 3, kColor);
        EXPECT_EQ(state.stride, 40);
        EXPECT_EQ(state.pixels, c.valid ? memory : nullptr);
        EXPECT_EQ(state.width, 30);
        // The last row is height - 2, not height - 1: height 20 gives 18.
        EXPECT_EQ(state.lastRow, 18);
        EXPECT_TRUE(state.mirrored);
        if (c.valid) {
            EXPECT_EQ(state.ink, c.ink);
        }
    }
    // A null target is accepted and gives a state with no pixels.
    const RasterState none = PrepareRaster(nullptr, 0, kColor);
    EXPECT_EQ(none.pixels, nullptr);
    EXPECT_FALSE(none.mirrored);
}

TEST(RowWriters, CursorWrapsInsteadOfOverflowing)
{
    Frame frame(2, 10);
    // 0x7FFFFFFC + 8 = 0x80000004, a negative position. The eight bits fall either far right of
    // width 10 or below zero, so no column may be painted.
    int32_t cursor = INT32_MAX - 3;
    frame.Write(false, {0xFF}, &cursor);
    EXPECT_EQ(cursor, static_cast<int32_t>(0x80000004u));
    EXPECT_TRUE(frame.Columns().empty());
    EXPECT_TRUE(frame.GuardsIntact());
}

}  // namespace
