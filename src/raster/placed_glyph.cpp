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

// Stores of several pixels pay for glyphs of up to this many rows, in
// frames whose rows are not a multiple of 4 KiB apart. Measured: taller
// glyphs (the 48 px paragraph) and such frames (1024 pixels wide: every
// row of a glyph in one set of the first-level cache, the stores crossing
// lines) are faster with one store a pixel; the panel's 24 px bold labels
// on a 1920 pixel frame take half the time with the stores.
const uint32_t STORES_MAX_ROWS = 24;
const int64_t ALIASED_ROW_BYTES = 4096;

bool PlaceInk(const struct RasterState *state, int32_t rowStep, const uint8_t *ink, int32_t *room, uint32_t capacity,
              struct PlacedGlyph *placed)
{
    const int64_t strideBytes = 4 * (int64_t)state->stride;
    if ((state->format == 16 || state->format == 32) && ink[0] <= STORES_MAX_ROWS &&
        strideBytes % ALIASED_ROW_BYTES != 0) {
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

namespace {

// PlaceBits, with `Roomy` where every bit of the bitmap fits in `room`.
template <bool Roomy>
bool PlaceBitsIn(const struct RasterState *state, int32_t rowStep, const uint8_t *bits, uint32_t rows,
                 uint32_t rowBytes, int32_t *room, uint32_t capacity, struct PlacedGlyph *placed)
{
    const int64_t rowOffset = (int64_t)rowStep * state->stride * StrideUnit(state->format);
    const int64_t pixelBytes = PixelBytes(state->format) * (state->mirrored ? -1 : 1);
    // Every offset lies within these bounds: tested once, not a pixel at a time.
    const int64_t rowSpan = (rowOffset < 0 ? -rowOffset : rowOffset) * (int64_t)(rows - 1);
    const int64_t columnSpan = (pixelBytes < 0 ? -pixelBytes : pixelBytes) * (8 * (int64_t)rowBytes - 1);
    if (rowSpan + columnSpan > INT32_MAX)
        return false;
    int32_t firstBit = INT32_MAX, lastBit = INT32_MIN;
    int64_t topInk = -1, bottomInk = 0;  // bitmap rows with ink, 0 the top
    uint32_t n = 0;
    const uint32_t words = rowBytes / 4;
    for (uint32_t t = 0; t < rows; ++t, bits += rowBytes) {
        // Bitmap row t (0 the top) is row rows - 1 - t from the bottom.
        const int32_t base = (int32_t)((int64_t)(rows - 1 - t) * rowOffset);
        for (uint32_t w = 0; w < words; ++w) {
            uint32_t word = LoadBits(bits + 4 * w);
            if (!word)
                continue;
            // Bit b of the word (0 its last pixel) is index last - b.
            const int32_t last = 32 * (int32_t)w + 31;
            const int32_t left = last - (31 - __builtin_clz(word)), right = last - __builtin_ctz(word);
            firstBit = left < firstBit ? left : firstBit;
            lastBit = right > lastBit ? right : lastBit;
            topInk = topInk < 0 ? t : topInk;
            bottomInk = t;
            // Within a row the order is free: no two of its pixels share a byte.
            const int32_t at = base + (int32_t)(last * pixelBytes);
            do {
                if (!Roomy && n == capacity)
                    return false;
                room[n++] = at - (int32_t)(__builtin_ctz(word) * pixelBytes);
                word &= word - 1;
            } while (word);
        }
    }
    if (n == 0)
        return false;
    // Row k from the bottom lands rowStep * k rows from the bottom row.
    const int64_t a = rowStep * (int64_t)(rows - 1 - topInk), b = rowStep * (int64_t)(rows - 1 - bottomInk);
    const int32_t columnLo = state->mirrored ? -lastBit : firstBit;
    const int32_t columnHi = state->mirrored ? -firstBit : lastBit;
    *placed = PlacedGlyph{(int32_t)(a < b ? a : b), (int32_t)(a < b ? b : a), columnLo, columnHi, n, n, 0, 0, room};
    return true;
}

}  // namespace

bool PlaceBits(const struct RasterState *state, int32_t rowStep, const uint8_t *bits, uint32_t rows, uint32_t rowBytes,
               int32_t *room, uint32_t capacity, struct PlacedGlyph *placed)
{
    if (rows == 0 || rowBytes == 0 || rowBytes % 4 != 0)
        return false;
    if ((uint64_t)rows * rowBytes * 8 <= capacity)
        return PlaceBitsIn<true>(state, rowStep, bits, rows, rowBytes, room, capacity, placed);
    return PlaceBitsIn<false>(state, rowStep, bits, rows, rowBytes, room, capacity, placed);
}
