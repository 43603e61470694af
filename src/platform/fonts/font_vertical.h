// font_vertical.h - vertical writing: which faces get an "@" family, which
// characters are turned, and the vertical forms of a font's GSUB table.
#ifndef ZNVGDI_FONT_VERTICAL_H
#define ZNVGDI_FONT_VERTICAL_H

#include <znvgdi.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace znvgdi {

struct FontFace;

// A face covering a Japanese, Chinese or Korean code page has a vertical
// twin named "@" and its family name.
bool HasVerticalFamily(const FontFace &face);

// Whether a character stands upright in vertical text, so that a vertical
// font turns it (others lie on their side, as in horizontal text).
bool UprightInVerticalText(uint32_t character);

// The OpenType script whose vertical forms a font of this charset takes.
uint32_t ScriptOfCharset(BYTE charset);

// The single substitutions of the 'vrt2' feature (else 'vert') of one
// script's default language in a GSUB table, one list per lookup in lookup
// order, each sorted by glyph. Empty when the table, the script or the
// feature is missing or malformed.
using GlyphSubstitutions = std::vector<std::pair<uint16_t, uint16_t>>;
std::vector<GlyphSubstitutions> ReadVerticalForms(const uint8_t *gsub, size_t size, uint32_t script);

// A glyph through those lookups (the glyph itself when none applies).
uint16_t VerticalForm(const std::vector<GlyphSubstitutions> &lookups, uint16_t glyph);

}  // namespace znvgdi

#endif  // ZNVGDI_FONT_VERTICAL_H
