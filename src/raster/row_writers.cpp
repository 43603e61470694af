// One glyph row into a frame buffer: two variants (forward, mirrored), each
// reading the format once and handing the row to a per-format writer.
#include <string.h>

#include "raster/row_writers.h"

namespace {

// The stores of one set bit at a column already known to be in 0..width.
struct Store1Bit {
    uint8_t *row;
    void operator()(uint32_t column) const
    {
        row[column >> 3] |= static_cast<uint8_t>(0x80u >> (column & 7));
    }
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
inline void WriteBits(int32_t width, const uint8_t *row, int32_t *cursor,
                      int32_t rowBytes, Store store)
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
            column += byteStep; // eight clear bits: the same as eight steps
            continue;
        }
        if ((bits & 0x80) && column <= limit) store(column);
        column += step;
        if ((bits & 0x40) && column <= limit) store(column);
        column += step;
        if ((bits & 0x20) && column <= limit) store(column);
        column += step;
        if ((bits & 0x10) && column <= limit) store(column);
        column += step;
        if ((bits & 0x08) && column <= limit) store(column);
        column += step;
        if ((bits & 0x04) && column <= limit) store(column);
        column += step;
        if ((bits & 0x02) && column <= limit) store(column);
        column += step;
        if ((bits & 0x01) && column <= limit) store(column);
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

// The per-format writers, in both directions.
template <int Step>
void WriteRow1Bit(int32_t width, const uint8_t *row, uint8_t *pixels, int32_t *cursor,
                  int32_t rowOffset, int32_t rowBytes)
{
    WriteBits<Step>(width, row, cursor, rowBytes, Store1Bit{ByteRow(pixels, rowOffset)});
}

template <int Step>
void WriteRow8Bit(int32_t width, const uint8_t *row, uint8_t *pixels, int32_t *cursor,
                  int32_t rowOffset, int32_t rowBytes, COLORREF color)
{
    WriteBits<Step>(width, row, cursor, rowBytes,
                    Store8Bit{ByteRow(pixels, rowOffset), static_cast<uint8_t>(color)});
}

template <int Step>
void WriteRow24Bit(int32_t width, const uint8_t *row, uint8_t *pixels, int32_t *cursor,
                   int32_t rowOffset, int32_t rowBytes, uint32_t redSource, uint8_t green,
                   uint8_t blue)
{
    WriteBits<Step>(width, row, cursor, rowBytes,
                    Store24Bit{ByteRow(pixels, rowOffset), blue, green,
                               static_cast<uint8_t>(redSource)});
}

template <int Step>
void WriteRow32Bit(int32_t width, const uint8_t *row, uint8_t *pixels, int32_t *cursor,
                   int32_t rowOffset, int32_t rowBytes, COLORREF color)
{
    WriteBits<Step>(width, row, cursor, rowBytes,
                    Store32Bit{WordRow(pixels, rowOffset), static_cast<uint32_t>(color)});
}

template <int Step>
void WriteRow(const ZNV_BitmapTarget *target, const uint8_t *row, uint8_t *pixels,
              int32_t *cursor, int32_t rowOffset, int32_t rowBytes, COLORREF color,
              uint32_t redSource, uint8_t green, uint8_t blue)
{
    const int32_t format = target->format; // read once a row
    const int32_t width = target->width;
    if (format != 1 && format != 2 && format != 4 && format != 16 && format != 32)
        return; // unknown format: nothing written, cursor untouched
    if (!pixels) {
        // No memory to write to: every bit behaves as clipped.
        WriteBits<Step>(-1, row, cursor, rowBytes, Store8Bit{nullptr, 0});
        return;
    }
    switch (format) {
    case 1:
        WriteRow1Bit<Step>(width, row, pixels, cursor, rowOffset, rowBytes);
        break;
    case 2:
        WriteRow8Bit<Step>(width, row, pixels, cursor, rowOffset, rowBytes, color);
        break;
    case 4:
        WriteRow24Bit<Step>(width, row, pixels, cursor, rowOffset, rowBytes, redSource, green,
                            blue);
        break;
    default: // 16 and 32 are the same 32-bit format
        WriteRow32Bit<Step>(width, row, pixels, cursor, rowOffset, rowBytes, color);
        break;
    }
}

} // namespace

void WriteRowForward(const ZNV_BitmapTarget *target, const uint8_t *row, uint8_t *pixels,
                     int32_t *cursor, int32_t rowOffset, int32_t rowBytes, COLORREF color,
                     uint32_t redSource, uint8_t green, uint8_t blue)
{
    WriteRow<1>(target, row, pixels, cursor, rowOffset, rowBytes, color, redSource, green, blue);
}

void WriteRowMirrored(const ZNV_BitmapTarget *target, const uint8_t *row, uint8_t *pixels,
                      int32_t *cursor, int32_t rowOffset, int32_t rowBytes, COLORREF color,
                      uint32_t redSource, uint8_t green, uint8_t blue)
{
    WriteRow<-1>(target, row, pixels, cursor, rowOffset, rowBytes, color, redSource, green,
                 blue);
}
