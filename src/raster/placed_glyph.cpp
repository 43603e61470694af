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
