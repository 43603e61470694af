// A glyph's ink as byte offsets in one frame buffer.
#include "raster/placed_glyph.h"
#include "raster/glyph_writer.h"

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

namespace {

uint32_t Count16(const uint8_t *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8;
}

// The list's stores of one, two and four 32-bit pixels as offsets: each
// store (row t from the top, first bit b) of width w covers columns b ..
// b + w - 1 of bitmap row t, mirrored -b - (w - 1) .. -b.
bool PlaceStores(const struct RasterState *state, int32_t rowStep, const uint8_t *ink, const uint8_t *stores,
                 int32_t *room, uint32_t capacity, struct PlacedGlyph *placed)
{
    const uint32_t rows = ink[0];
    const uint32_t counts[3] = {Count16(stores), Count16(stores + 2), Count16(stores + 4)};
    const uint64_t count = (uint64_t)counts[0] + counts[1] + counts[2];
    if (count == 0 || count > capacity)
        return false;
    const int64_t rowBytes = (int64_t)rowStep * state->stride * 4;
    const bool mirrored = state->mirrored;
    int64_t rowLo = INT32_MAX, rowHi = INT32_MIN, columnLo = INT32_MAX, columnHi = INT32_MIN;
    const uint8_t *e = stores + 6;
    uint32_t n = 0;
    for (int w = 0; w < 3; ++w) {
        const int64_t width = (int64_t)1 << w;
        for (uint32_t i = 0; i < counts[w]; ++i, e += 2) {
            if (e[0] >= rows)
                return false;
            const int64_t k = (int64_t)(rows - 1 - e[0]);
            const int64_t dr = rowStep * k;
            const int64_t first = mirrored ? -(int64_t)e[1] - (width - 1) : (int64_t)e[1];
            rowLo = dr < rowLo ? dr : rowLo;
            rowHi = dr > rowHi ? dr : rowHi;
            columnLo = first < columnLo ? first : columnLo;
            columnHi = first + width - 1 > columnHi ? first + width - 1 : columnHi;
            const int64_t offset = k * rowBytes + 4 * first;
            if (offset < INT32_MIN || offset > INT32_MAX)
                return false;
            room[n++] = (int32_t)offset;
        }
    }
    *placed = PlacedGlyph{
        (int32_t)rowLo, (int32_t)rowHi, (int32_t)columnLo, (int32_t)columnHi, n, counts[0], counts[1], counts[2], room};
    return true;
}

}  // namespace

bool PlaceInk(const struct RasterState *state, int32_t rowStep, const uint8_t *ink, int32_t *room, uint32_t capacity,
              struct PlacedGlyph *placed)
{
    if (state->format == 16 || state->format == 32) {
        const uint8_t *stores = InkListStores(ink);
        if (Count16(stores) | Count16(stores + 2) | Count16(stores + 4))
            return PlaceStores(state, rowStep, ink, stores, room, capacity, placed);
    }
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
    *placed = PlacedGlyph{(int32_t)rowLo, (int32_t)rowHi, (int32_t)columnLo, (int32_t)columnHi, n, n, 0, 0, room};
    return true;
}
