// glyph_outline.cpp - GetGlyphOutlineA: 1-bit glyph bitmaps and glyph
// metrics, served from the glyph cache after the first rasterisation.
#include "font_instance.h"
#include "font_object.h"
#include "glyph_cache.h"

#include <cstring>

namespace znvgdi {
namespace {

FT_Fixed FixedOf(FIXED f) { return FT_Fixed(int32_t(uint32_t(uint16_t(f.value)) << 16 | f.fract)); }

bool IsIdentity(const MAT2 &m)
{
    return FixedOf(m.eM11) == 0x10000 && FixedOf(m.eM12) == 0 && FixedOf(m.eM21) == 0 &&
           FixedOf(m.eM22) == 0x10000;
}

// The Unicode character of an ANSI code: one byte, or lead and trail byte.
uint32_t CharacterOf(UINT code)
{
    char bytes[2];
    int length = 1;
    if (code > 0xff) {
        bytes[0] = char((code >> 8) & 0xff);
        bytes[1] = char(code & 0xff);
        length = 2;
    } else
        bytes[0] = char(code);
    WCHAR wide[2] = {0, 0};
    if (MultiByteToWideChar(CP_ACP, 0, bytes, length, wide, 2) <= 0)
        return 0;
    return wide[0];
}

// Loads, places and (for bitmaps) rasterises one glyph.
std::shared_ptr<const CachedGlyph> MakeGlyph(FontInstance &font, UINT code, UINT format, const MAT2 &mat,
                                             HintMode mode, bool render)
{
    auto glyph = std::make_shared<CachedGlyph>();
    glyph->result = GDI_ERROR;
    FT_UInt index = (format & GGO_GLYPH_INDEX) ? FT_UInt(code) : font.GlyphIndex(CharacterOf(code));
    std::shared_ptr<const GlyphOutline> outline = font.Outline(index, mode);
    if (!outline)
        return glyph;
    FT_Matrix user{FixedOf(mat.eM11), FixedOf(mat.eM21), FixedOf(mat.eM12), FixedOf(mat.eM22)};
    GlyphPlacement place = PlaceGlyph(font, *outline, IsIdentity(mat) ? nullptr : &user);
    glyph->metrics = place.gm;
    glyph->result = render ? BitmapSize(place) : 1;
    if (render && glyph->result) {
        glyph->bits.resize(glyph->result);
        RasteriseGlyph(*outline, place, glyph->bits.data());
        CountRasterised();
    }
    return glyph;
}

// The last glyph this thread asked for: the fetch that follows a size
// query finds it without touching the shared cache.
struct LastGlyph {
    GlyphKey key;
    uint32_t generation = 0;
    std::shared_ptr<const CachedGlyph> glyph;
};
thread_local LastGlyph tLast;

}  // namespace

}  // namespace znvgdi

using namespace znvgdi;

extern "C" ZNVGDI_API DWORD WINAPI GetGlyphOutlineA(HDC hdc, UINT code, UINT format, LPGLYPHMETRICS metrics,
                                                    DWORD size, LPVOID buffer, const MAT2 *matrix)
{
    if (!matrix)
        return GDI_ERROR;
    std::shared_ptr<FontObject> font = SelectedFont(hdc);
    if (!font || !font->instance) {
        SetLastError(ERROR_INVALID_HANDLE);
        return GDI_ERROR;
    }
    UINT kind = format & ~UINT(GGO_GLYPH_INDEX);
    if (kind == GGO_METRICS) {
        std::shared_ptr<const CachedGlyph> g = MakeGlyph(*font->instance, code, format, *matrix, HintMode::Metrics, false);
        if (g->result != GDI_ERROR && metrics)
            *metrics = g->metrics;
        return g->result;
    }
    if (kind != GGO_BITMAP)
        return GDI_ERROR;

    GlyphKey key;
    key.font = font->instance->id;
    key.code = code | (format & GGO_GLYPH_INDEX ? 0x80000000u : 0u);
    key.m[0] = int32_t(FixedOf(matrix->eM11));
    key.m[1] = int32_t(FixedOf(matrix->eM12));
    key.m[2] = int32_t(FixedOf(matrix->eM21));
    key.m[3] = int32_t(FixedOf(matrix->eM22));
    std::shared_ptr<const CachedGlyph> glyph;
    uint32_t generation = GlyphCacheGeneration();
    if (tLast.glyph && tLast.key == key && tLast.generation == generation) {
        glyph = tLast.glyph;
        CountHit();
    } else {
        glyph = FindGlyph(key);
        if (!glyph) {
            glyph = MakeGlyph(*font->instance, code, format, *matrix, HintMode::Mono, true);
            StoreGlyph(key, glyph);
        }
        tLast.key = key;
        tLast.generation = generation;
        tLast.glyph = glyph;
    }
    if (glyph->result == GDI_ERROR)
        return GDI_ERROR;
    if (!buffer || !size) {
        if (metrics)
            *metrics = glyph->metrics;
        return glyph->result;
    }
    if (!glyph->result || glyph->result > size)
        return GDI_ERROR;
    if (metrics)
        *metrics = glyph->metrics;
    std::memcpy(buffer, glyph->bits.data(), glyph->result);
    return glyph->result;
}
