/*
 * row_writers.h - one glyph row into a frame buffer of any format.
 */
#ifndef ZNV_ROW_WRITERS_H
#define ZNV_ROW_WRITERS_H

#include "znv.h"

/* Bit 7 of the first byte lands on *cursor; the cursor steps +1 a bit.
 * Columns 0..width (inclusive) are written; the format is read once. An
 * unknown format or rowBytes <= 0 does nothing and leaves the cursor; a
 * null `pixels` writes nothing but moves the cursor as if all were clipped. */
void WriteRowForward(const ZNV_BitmapTarget *target, const uint8_t *row,
                     uint8_t *pixels, int32_t *cursor, int32_t rowOffset,
                     int32_t rowBytes, COLORREF color, uint32_t redSource,
                     uint8_t green, uint8_t blue);

/* As WriteRowForward, stepping the cursor -1 a bit. */
void WriteRowMirrored(const ZNV_BitmapTarget *target, const uint8_t *row,
                      uint8_t *pixels, int32_t *cursor, int32_t rowOffset,
                      int32_t rowBytes, COLORREF color, uint32_t redSource,
                      uint8_t green, uint8_t blue);

#endif /* ZNV_ROW_WRITERS_H */
