// glyph_ink.h - the list of ink pixels kept after a small cached glyph's
// bitmap, which znv's writer stores from without testing a bit (the
// layout is described with znvgdi_GetGlyphBitmap in znvgdi_private.h).
#ifndef ZNVGDI_GLYPH_INK_H
#define ZNVGDI_GLYPH_INK_H

#include <znvgdi.h>

#include <cstddef>
#include <vector>

namespace znvgdi {

// Appends to `bits`, whose first `result` bytes are the bitmap of a glyph
// with `metrics`, the glyph's ink list, or the one byte 0 where the glyph
// is too large for one; its stores only where asked for and they pay
// (else counts of 0). The vector is made again at its exact size.
void AppendInkList(std::vector<uint8_t> &bits, DWORD result, const GLYPHMETRICS &metrics, bool stores);

}  // namespace znvgdi

#endif  // ZNVGDI_GLYPH_INK_H
