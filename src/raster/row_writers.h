/*
 * row_writers.h - one glyph row into a frame buffer of any format, each
 * pixel clipped on its own: the exact path that glyphs crossing an edge of
 * the target take.
 */
#ifndef RASTER_ROW_WRITERS_H
#define RASTER_ROW_WRITERS_H

#include "raster/raster_state.h"

/* Bit 7 of the first byte lands on *cursor; the cursor steps +1 a bit.
 * Columns 0..width (inclusive) are written; `rowOffset` counts bytes for
 * formats 1, 2, 4 and words for 16, 32. An unknown format or rowBytes <= 0
 * does nothing and leaves the cursor; null pixels write nothing but move
 * the cursor as if all were clipped. */
void WriteRowForward(const struct RasterState *state, const uint8_t *row, int32_t *cursor, int32_t rowOffset,
                     int32_t rowBytes);

/* As WriteRowForward, stepping the cursor -1 a bit. */
void WriteRowMirrored(const struct RasterState *state, const uint8_t *row, int32_t *cursor, int32_t rowOffset,
                      int32_t rowBytes);

#endif /* RASTER_ROW_WRITERS_H */
