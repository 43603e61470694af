/*
 * glyph_writer.h - a whole glyph bitmap into a frame buffer. The clip is
 * decided once for the glyph: one wholly inside the target is written run by
 * run with no per-pixel test; one past an edge has only the words and rows
 * that land inside read, and one wholly outside is not read at all.
 */
#ifndef RASTER_GLYPH_WRITER_H
#define RASTER_GLYPH_WRITER_H

#include <stddef.h>

#include "raster/raster_state.h"

/* A glyph bitmap as the walk places it: `rows` rows of `rowBytes` bytes,
 * top row first; the bottom row goes to target row `bottomRow`, each row
 * above it `rowStep` (-1 or +1) further; every row starts at `column`.
 * `topFirst` asks that the rows be written top row first where the order
 * cannot change a byte (all formats but 4, whose 3-byte pixels of rows that
 * overlap in memory could partly overlap): a walk that alternates it starts
 * each glyph on the frame lines where the glyph before it ended, which are
 * still in the cache.
 *
 * `ink`, where not null, lists the set bits of the same rows: the row
 * count, the count of set bits (two bytes, low first), each row's count
 * (top row first), then each set bit's index in its row (0 being bit 7 of
 * the row's first byte), row by row; then three counts (two bytes each,
 * low first) of stores of one, two and four 32-bit pixels, and those
 * stores, each its row (0 the top) and the first bit it covers: stores of
 * the same runs of set bits, a run of three as two overlapping stores of
 * two and a longer one's last store overlapping the one before, where
 * they are fewer than the bits (else the counts are 0). A glyph wholly
 * inside is then stored from the list, with no bit tested; the pixels are
 * the same. */
struct GlyphImage {
    const uint8_t *bits;
    int32_t rows;
    int32_t rowBytes;
    int32_t bottomRow;
    int32_t rowStep;
    int32_t column;
    bool topFirst;
    const uint8_t *ink;
};

/* 32 bits of a bitmap row from `p`: bit 31 is the first pixel, bit 7 of
 * the word's first byte. */
static inline uint32_t LoadBits(const uint8_t *p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

/* Where an ink list's three store counts begin. */
static inline const uint8_t *InkListStores(const uint8_t *ink)
{
    return ink + 3 + ink[0] + ((size_t)ink[1] | (size_t)ink[2] << 8);
}

/* The bytes of an ink list, its stores included. */
static inline size_t InkListBytes(const uint8_t *ink)
{
    const uint8_t *stores = InkListStores(ink);
    const size_t n = ((size_t)stores[0] | (size_t)stores[1] << 8) + ((size_t)stores[2] | (size_t)stores[3] << 8) +
                     ((size_t)stores[4] | (size_t)stores[5] << 8);
    return (size_t)(stores - ink) + 6 + 2 * n;
}

/* Writes the glyph's rows that fall in rows 0..lastRow, the set bits that
 * fall in columns 0..width, forward or mirrored by the state. */
void WriteGlyph(const struct RasterState *state, const struct GlyphImage *glyph);

#endif /* RASTER_GLYPH_WRITER_H */
