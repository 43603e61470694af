// glyph_strike.cpp - 1-bit glyphs from a font's embedded bitmap strikes.
//
// Windows (wine) draws a GGO_BITMAP glyph at the identity matrix from the
// strike of the font's pixel size when the font has one (many East Asian
// fonts carry them for small sizes), and reports the strike's box and
// advance (with the full-width rule of outlines); a fake bold widens each
// row by one pixel.
#include "font_instance.h"

#include FT_BITMAP_H

#include <mutex>

namespace znvgdi {

bool FontInstance::StrikeGlyph(FT_UInt glyph, StrikeBitmap *out)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!OpenFace() || !FT_HAS_FIXED_SIZES(face))
        return false;
    // Only an exact strike: FreeType picks one when the size matches it.
    bool strike = false;
    for (int i = 0; i < face->num_fixed_sizes; i++)
        strike = strike || face->available_sizes[i].y_ppem == FT_Pos(key.ppem) << 6;
    if (!strike || FT_Load_Glyph(face, glyph, FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) ||
        face->glyph->format != FT_GLYPH_FORMAT_BITMAP || face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return false;
    const FT_Bitmap &bitmap = face->glyph->bitmap;
    int extra = key.fakeBold ? 1 : 0;
    unsigned width = bitmap.width ? bitmap.width + unsigned(extra) : 0;
    size_t pitch = ((width + 31) >> 5) * 4;
    out->bits.assign(pitch * bitmap.rows, 0);
    for (unsigned row = 0; row < bitmap.rows; row++) {
        const uint8_t *from = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
        uint8_t *to = out->bits.data() + row * pitch;
        for (unsigned x = 0; x < bitmap.width; x++) {
            if (!(from[x >> 3] & (0x80 >> (x & 7))))
                continue;
            for (unsigned k = x; k <= x + unsigned(extra); k++)
                to[k >> 3] = uint8_t(to[k >> 3] | (0x80 >> (k & 7)));
        }
    }
    GLYPHMETRICS &gm = out->gm;
    gm.gmBlackBoxX = width ? width : 1;
    gm.gmBlackBoxY = bitmap.rows ? bitmap.rows : 1;
    gm.gmptGlyphOrigin.x = face->glyph->bitmap_left;
    gm.gmptGlyphOrigin.y = face->glyph->bitmap_top;
    gm.gmCellIncX = short(AdvanceMetric(*this, face->glyph->advance.x, nullptr).x >> 6);
    gm.gmCellIncY = 0;
    return true;
}

}  // namespace znvgdi
