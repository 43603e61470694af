// A glyph's ink as byte offsets in one frame buffer.
#include "raster/placed_glyph.h"

namespace {

// Bytes a row step (in stride units) and a column step take.
int64_t StrideUnit(int32_t format)
{
    return format == 16 || format == 32 ? 4 : 1;
}

int64_t PixelBytes(int32_t format)
{
    return format == 4 ? 3 : format == 2 ? 1 : 4;
}

}  // namespace

bool FrameTakesOffsets(const struct RasterState *state)
{
    if (!state->pixels || state->lastRow < 0 || state->width < 0)
        return false;
    if (state->format != 2 && state->format != 4 && state->format != 16 && state->format != 32)
        return false;
    // Rows inside: the row writers' 32-bit row products do not wrap.
    const int64_t stride = state->stride < 0 ? -(int64_t)state->stride : state->stride;
    return stride * state->lastRow <= INT32_MAX;
}

bool PlaceInk(const struct RasterState *state, int32_t rowStep, const uint8_t *ink, int32_t *room, uint32_t capacity,
              struct PlacedGlyph *placed)
{
    const uint32_t rows = ink[0];
    const uint32_t count = (uint32_t)ink[1] | (uint32_t)ink[2] << 8;
    if (count == 0 || count > capacity)
        return false;
    const int64_t rowBytes = (int64_t)rowStep * state->stride * StrideUnit(state->format);
    const int64_t columnStep = state->mirrored ? -1 : 1;
    const int64_t pixelBytes = PixelBytes(state->format) * columnStep;
    const uint8_t *counts = ink + 3;
    const uint8_t *index = counts + rows;
    int64_t rowLo = INT32_MAX, rowHi = INT32_MIN, columnLo = INT32_MAX, columnHi = INT32_MIN;
    uint32_t n = 0;
    for (uint32_t t = 0; t < rows; ++t) {
        // Bitmap row t (0 the top) is row rows - 1 - t from the bottom.
        const int64_t k = (int64_t)(rows - 1 - t);
        const uint32_t inRow = counts[t];
        if (inRow == 0)
            continue;
        if (n + inRow > count)
            return false;
        const int64_t dr = rowStep * k;
        rowLo = dr < rowLo ? dr : rowLo;
        rowHi = dr > rowHi ? dr : rowHi;
        for (uint32_t j = 0; j < inRow; ++j) {
            const int64_t dc = columnStep * index[j];
            columnLo = dc < columnLo ? dc : columnLo;
            columnHi = dc > columnHi ? dc : columnHi;
            const int64_t offset = k * rowBytes + (int64_t)index[j] * pixelBytes;
            if (offset < INT32_MIN || offset > INT32_MAX)
                return false;
            room[n++] = (int32_t)offset;
        }
        index += inRow;
    }
    if (n != count)
        return false;
    *placed = PlacedGlyph{(int32_t)rowLo, (int32_t)rowHi, (int32_t)columnLo, (int32_t)columnHi, n, room};
    return true;
}

bool PlaceBits(const struct RasterState *state, int32_t rowStep, const uint8_t *bits, uint32_t rows, uint32_t rowBytes,
               int32_t *room, uint32_t capacity, struct PlacedGlyph *placed)
{
    if (rows == 0 || rowBytes == 0 || rowBytes % 4 != 0)
        return false;
    const int64_t rowOffset = (int64_t)rowStep * state->stride * StrideUnit(state->format);
    const int64_t columnStep = state->mirrored ? -1 : 1;
    const int64_t pixelBytes = PixelBytes(state->format) * columnStep;
    // Every offset lies within these bounds: tested once, not a pixel at a time.
    const int64_t rowSpan = (rowOffset < 0 ? -rowOffset : rowOffset) * (int64_t)(rows - 1);
    const int64_t columnSpan = (pixelBytes < 0 ? -pixelBytes : pixelBytes) * (8 * (int64_t)rowBytes - 1);
    if (rowSpan + columnSpan > INT32_MAX)
        return false;
    int64_t rowLo = INT32_MAX, rowHi = INT32_MIN, firstBit = INT32_MAX, lastBit = INT32_MIN;
    uint32_t n = 0;
    const uint32_t words = rowBytes / 4;
    for (uint32_t t = 0; t < rows; ++t, bits += rowBytes) {
        // Bitmap row t (0 the top) is row rows - 1 - t from the bottom.
        const int64_t k = (int64_t)(rows - 1 - t);
        const int32_t base = (int32_t)(k * rowOffset);
        const uint32_t before = n;
        for (uint32_t w = 0; w < words; ++w) {
            const uint8_t *p = bits + 4 * w;
            uint32_t word = (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
            if (!word)
                continue;
            const int64_t left = 32 * (int64_t)w + __builtin_clz(word);
            const int64_t right = 32 * (int64_t)w + 31 - __builtin_ctz(word);
            firstBit = left < firstBit ? left : firstBit;
            lastBit = right > lastBit ? right : lastBit;
            // Within a row the order is free: no two of its pixels share a byte.
            const int32_t last = 32 * (int32_t)w + 31;
            do {
                if (n == capacity)
                    return false;
                room[n++] = base + (int32_t)((last - __builtin_ctz(word)) * pixelBytes);
                word &= word - 1;
            } while (word);
        }
        if (n != before) {
            const int64_t dr = rowStep * k;
            rowLo = dr < rowLo ? dr : rowLo;
            rowHi = dr > rowHi ? dr : rowHi;
        }
    }
    if (n == 0)
        return false;
    const int64_t columnLo = state->mirrored ? -lastBit : firstBit;
    const int64_t columnHi = state->mirrored ? -firstBit : lastBit;
    *placed = PlacedGlyph{(int32_t)rowLo, (int32_t)rowHi, (int32_t)columnLo, (int32_t)columnHi, n, room};
    return true;
}
