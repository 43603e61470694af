// glyph_ink.h - the list of ink pixels kept after a small cached glyph's
// bitmap, which znv's writer stores from without testing a bit (the
// layout is described with znvgdi_GetGlyphBitmap in znvgdi_private.h).
#ifndef ZNVGDI_GLYPH_INK_H
#define ZNVGDI_GLYPH_INK_H

#include <znvgdi.h>

#include <cstddef>
#include <vector>

namespace znvgdi {

// Makes `out` the `result` bytes of `bitmap`, the bitmap of a glyph with
// `metrics`, followed by the glyph's ink list and its stores where they pay
// (else counts of 0); or by the one byte 0 where the glyph is too large
// for a list or not `shared` (a glyph that a draw alone uses). One
// allocation, of the exact size.
void MakeInkedBits(const uint8_t *bitmap, DWORD result, const GLYPHMETRICS &metrics, bool shared,
                   std::vector<uint8_t> &out);

// The same in place, for `bits` of at least `result` bytes.
void AppendInkList(std::vector<uint8_t> &bits, DWORD result, const GLYPHMETRICS &metrics, bool shared);

}  // namespace znvgdi

#endif  // ZNVGDI_GLYPH_INK_H
