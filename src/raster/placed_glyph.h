/*
 * placed_glyph.h - a glyph's ink pixels as byte offsets in one frame
 * buffer, worked out once from its ink list for a draw that writes it
 * many times: a copy that lands wholly inside is then one store an offset,
 * with no row or column arithmetic. The offsets hold for one stride, pixel
 * size and row direction, which is why a draw makes them for itself.
 */
#ifndef RASTER_PLACED_GLYPH_H
#define RASTER_PLACED_GLYPH_H

#include <stdint.h>
#include <string.h>

#include "raster/raster_state.h"

/* The ink of a glyph landing at (row, column) covers rows row + rowLo ..
 * row + rowHi and columns column + columnLo .. column + columnHi; store i
 * is at byte offset offsets[i] from where (row, column) would be, top row
 * of the bitmap first: the first `ones` of one pixel, then `twos` of two
 * and `fours` of four (32-bit pixels only, from the ink list's stores;
 * else every store is one pixel). */
struct PlacedGlyph {
    int32_t rowLo, rowHi, columnLo, columnHi;
    uint32_t count;  // ones + twos + fours
    uint32_t ones, twos, fours;
    const int32_t *offsets;
};

/* Whether the frame buffer takes offsets: a format of whole bytes a pixel
 * (2, 4, 16, 32) and every pixel's byte offset within 32 bits, so that
 * the row writers' wrapping products are exact. */
bool FrameTakesOffsets(const struct RasterState *state);

/* Offsets into `room` (of `capacity` entries) for the glyph whose ink list
 * is `ink` (as glyph_writer.h describes it), rows stepping `rowStep` from
 * the bottom row up: of its stores where the pixels are 32-bit words and
 * the list has them, else of each pixel; false when they do not fit or
 * the list is empty. */
bool PlaceInk(const struct RasterState *state, int32_t rowStep, const uint8_t *ink, int32_t *room, uint32_t capacity,
              struct PlacedGlyph *placed);

/* The same from the glyph's bitmap itself: `rows` rows of `rowBytes`
 * bytes (a multiple of 4), top row first, bit 7 of a row's first byte its
 * index 0; the rows' offsets come in the order PlaceInk gives them. */
bool PlaceBits(const struct RasterState *state, int32_t rowStep, const uint8_t *bits, uint32_t rows, uint32_t rowBytes,
               int32_t *room, uint32_t capacity, struct PlacedGlyph *placed);

/* Writes the placed glyph landing at (row, column) when all its ink lands
 * inside the frame; false, writing nothing, when some would not. Formats
 * but 4 go top row first or bottom row first as asked (every store is the
 * same bytes); format 4 always bottom row first, as rows overlapping in
 * memory would overlap part-pixels. */
static inline bool WritePlaced(const struct RasterState *state, const struct PlacedGlyph *g, int32_t row,
                               int32_t column, bool topFirst)
{
    const int64_t r = row;
    const int64_t c = column;
    if (r + g->rowLo < 0 || r + g->rowHi > state->lastRow || c + g->columnLo < 0 || c + g->columnHi > state->width)
        return false;
    const int32_t *offsets = g->offsets;
    const uint32_t n = g->count;
    const uint32_t ink = state->ink;
    uint8_t *pixels = state->pixels;
    // (row, column) itself may lie outside: only whole offsets are added.
    switch (state->format) {
    case 2: {
        const int64_t at = r * state->stride + c;
        const uint8_t value = (uint8_t)ink;
        if (topFirst)
            for (uint32_t i = 0; i < n; ++i)
                pixels[at + offsets[i]] = value;
        else
            for (uint32_t i = n; i-- > 0;)
                pixels[at + offsets[i]] = value;
        break;
    }
    case 4: {
        const int64_t at = r * state->stride + 3 * c;
        const uint8_t b0 = (uint8_t)ink, b1 = (uint8_t)(ink >> 8), b2 = (uint8_t)(ink >> 16);
        for (uint32_t i = n; i-- > 0;) {
            uint8_t *p = pixels + (at + offsets[i]);
            p[0] = b0;
            p[1] = b1;
            p[2] = b2;
        }
        break;
    }
    default: {  // 16 and 32
        uint8_t *at = pixels + 4 * (r * state->stride + c);
        const uint32_t ones = g->ones;
        // memcpy: the host's memory need not be word aligned. Every store
        // writes the same value, so any order gives the same bytes.
        if (topFirst)
            for (uint32_t i = 0; i < ones; ++i)
                memcpy(at + offsets[i], &ink, 4);
        else
            for (uint32_t i = ones; i-- > 0;)
                memcpy(at + offsets[i], &ink, 4);
        if (ones == n)
            break;
        const uint64_t two = (uint64_t)ink << 32 | ink;
        const uint32_t fours = ones + g->twos;
        for (uint32_t i = ones; i < fours; ++i)
            memcpy(at + offsets[i], &two, 8);
        const uint64_t four[2] = {two, two};
        for (uint32_t i = fours; i < n; ++i)
            memcpy(at + offsets[i], four, 16);
        break;
    }
    }
    return true;
}

#endif /* RASTER_PLACED_GLYPH_H */
