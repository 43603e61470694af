// mono_raster.h - one-bit rasterising of small outlines with the pixels of
// FreeType's monochrome rasteriser (the "black" raster of FT_Outline_Get_Bitmap),
// in one call with no render module, pool or renderer look-up around it.
#ifndef ZNVGDI_MONO_RASTER_H
#define ZNVGDI_MONO_RASTER_H

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstddef>
#include <cstdint>

namespace znvgdi {

// The sides up to which RasteriseSmallMono takes a bitmap.
constexpr unsigned kSmallMonoSide = 128;

// Sets the pixels of `outline` (26.6, already placed) in a bitmap of
// `width` x `rows` pixels, rows of `pitch` bytes top first, bit 7 of a
// row's first byte being its column 0; the caller has cleared it. The
// pixels are those FreeType's monochrome rasteriser makes of the same
// outline and bitmap. False when the outline is one this leaves to
// FreeType (a side beyond kSmallMonoSide, more crossings than FreeType's
// pool holds in one band, an outline it refuses): `bits` may then hold
// part of the glyph and must be cleared again.
bool RasteriseSmallMono(const FT_Outline &outline, unsigned width, unsigned rows, int pitch, uint8_t *bits);

// `count` points under `matrix` (none: as they are), then moved by (dx,
// dy), into `out`: FT_Outline_Transform and FT_Outline_Translate in one
// pass, with FreeType's rounding. False, with nothing written, when a
// value is beyond the range where that rounding is certain to be the same
// (then those two calls place them).
bool PlacePoints(const FT_Vector *points, size_t count, const FT_Matrix *matrix, FT_Pos dx, FT_Pos dy, FT_Vector *out);

}  // namespace znvgdi

#endif  // ZNVGDI_MONO_RASTER_H
