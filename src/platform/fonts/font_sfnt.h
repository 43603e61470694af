// font_sfnt.h - reads what the font list needs straight from a TrueType or
// OpenType file's tables (names, OS/2, hhea, head, post, cmap), without
// opening a FreeType face: listing hundreds of fonts stays cheap.
#ifndef ZNVGDI_FONT_SFNT_H
#define ZNVGDI_FONT_SFNT_H

#include "font_face.h"
#include "font_scan.h"

#include <cstddef>

namespace znvgdi {

// Fills `out` (all but `file`) from face `index` of the file's parts read.
// False for anything that is not a scalable sfnt face with the tables the
// metrics need; every read is checked against the file's size.
bool ReadSfntFace(const ScanImage &file, int index, FontFace &out);

}  // namespace znvgdi

#endif  // ZNVGDI_FONT_SFNT_H
