// One glyph row into a frame buffer: two variants (forward, mirrored), each
// reading the format once and handing the row to a per-format writer.
#include <string.h>

#include "raster/row_writers.h"

namespace {

// The stores of one set bit at a column already known to be in 0..width.
struct Store1Bit {
    uint8_t *row;
    void operator()(uint32_t column) const { row[column >> 3] |= static_cast<uint8_t>(0x80u >> (column & 7)); }
};

struct Store8Bit {
    uint8_t *row;
    uint8_t value;
    void operator()(uint32_t column) const { row[column] = value; }
};

struct Store24Bit {
    uint8_t *row;
    uint8_t blue, green, red;
    void operator()(uint32_t column) const
    {
        uint8_t *pixel = row + 3 * static_cast<size_t>(column);
        pixel[0] = blue;
        pixel[1] = green;
        pixel[2] = red;
    }
};

struct Store32Bit {
    uint8_t *row;
    uint32_t value;
    void operator()(uint32_t column) const
    {
        // memcpy: the host's memory need not be word aligned.
        memcpy(row + 4 * static_cast<size_t>(column), &value, 4);
    }
};

// Walks every bit of the row, bit 7 first, stepping the cursor by Step a
// bit. The column arithmetic is unsigned so that it wraps instead of
// overflowing; with width >= 0, "column <= width" unsigned is exactly the
// signed test 0 <= column <= width.
template <int Step, class Store>
inline void WriteBits(int32_t width, const uint8_t *row, int32_t *cursor, int32_t rowBytes, Store store)
{
    if (rowBytes <= 0)
        return;
    const uint32_t byteStep = static_cast<uint32_t>(8 * Step);
    uint32_t column = static_cast<uint32_t>(*cursor);
    if (width < 0) {
        // No column can be written; only the cursor moves.
        *cursor = static_cast<int32_t>(column + byteStep * static_cast<uint32_t>(rowBytes));
        return;
    }
    const uint32_t limit = static_cast<uint32_t>(width);
    const uint32_t step = static_cast<uint32_t>(Step);
    for (const uint8_t *p = row, *end = row + rowBytes; p != end; ++p) {
        const unsigned bits = *p;
        if (bits == 0) {
            column += byteStep;  // eight clear bits: the same as eight steps
            continue;
        }
        if ((bits & 0x80) && column <= limit)
            store(column);
        column += step;
        if ((bits & 0x40) && column <= limit)
            store(column);
        column += step;
        if ((bits & 0x20) && column <= limit)
            store(column);
        column += step;
        if ((bits & 0x10) && column <= limit)
            store(column);
        column += step;
        if ((bits & 0x08) && column <= limit)
            store(column);
        column += step;
        if ((bits & 0x04) && column <= limit)
            store(column);
        column += step;
        if ((bits & 0x02) && column <= limit)
            store(column);
        column += step;
        if ((bits & 0x01) && column <= limit)
            store(column);
        column += step;
    }
    *cursor = static_cast<int32_t>(column);
}

// Formats 1, 2 and 4 count the row offset in bytes, 16 and 32 in words.
inline uint8_t *ByteRow(uint8_t *pixels, int32_t rowOffset)
{
    return pixels + static_cast<ptrdiff_t>(rowOffset);
}

inline uint8_t *WordRow(uint8_t *pixels, int32_t rowOffset)
{
    return pixels + 4 * static_cast<ptrdiff_t>(rowOffset);
}

template <int Step>
void WriteRow(const RasterState *state, const uint8_t *row, int32_t *cursor, int32_t rowOffset, int32_t rowBytes)
{
    const int32_t format = state->format;
    const int32_t width = state->width;
    if (!IsPixelFormat(format))
        return;  // unknown format: nothing written, cursor untouched
    uint8_t *pixels = state->pixels;
    if (!pixels) {
        // No memory to write to: every bit behaves as clipped.
        WriteBits<Step>(-1, row, cursor, rowBytes, Store8Bit{nullptr, 0});
        return;
    }
    const uint32_t ink = state->ink;
    switch (format) {
    case 1: WriteBits<Step>(width, row, cursor, rowBytes, Store1Bit{ByteRow(pixels, rowOffset)}); break;
    case 2:
        WriteBits<Step>(width, row, cursor, rowBytes, Store8Bit{ByteRow(pixels, rowOffset), static_cast<uint8_t>(ink)});
        break;
    case 4:
        WriteBits<Step>(width, row, cursor, rowBytes,
                        Store24Bit{ByteRow(pixels, rowOffset), static_cast<uint8_t>(ink),
                                   static_cast<uint8_t>(ink >> 8), static_cast<uint8_t>(ink >> 16)});
        break;
    default:  // 16 and 32 are the same 32-bit format
        WriteBits<Step>(width, row, cursor, rowBytes, Store32Bit{WordRow(pixels, rowOffset), ink});
        break;
    }
}

}  // namespace

void WriteRowForward(const RasterState *state, const uint8_t *row, int32_t *cursor, int32_t rowOffset, int32_t rowBytes)
{
    WriteRow<1>(state, row, cursor, rowOffset, rowBytes);
}

void WriteRowMirrored(const RasterState *state, const uint8_t *row, int32_t *cursor, int32_t rowOffset,
                      int32_t rowBytes)
{
    WriteRow<-1>(state, row, cursor, rowOffset, rowBytes);
}
