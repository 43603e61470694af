/*
 * glyph_writer_p.h - the plain path of the glyph writer, for its tests and
 * benchmarks only: the library's other sources do not include this header.
 */
#ifndef RASTER_GLYPH_WRITER_P_H
#define RASTER_GLYPH_WRITER_P_H

#include "raster/glyph_writer.h"

/* The same pixels, always row by row with a clip test per bit. */
void WriteGlyphByRows(const struct RasterState *state, const struct GlyphImage *glyph);

#endif /* RASTER_GLYPH_WRITER_P_H */
