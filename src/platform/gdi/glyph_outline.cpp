// glyph_outline.cpp - GetGlyphOutlineA: 1-bit glyph bitmaps and glyph
// metrics, served from the glyph cache after the first rasterisation.
#include "codepage.h"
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

// The Unicode character of an ANSI code (one byte, or lead and trail
// byte) in the code page of the font's charset.
uint32_t CharacterOf(const FontInstance &font, UINT code)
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
    if (MultiByteToWideChar(CodePageOfCharset(font.key.charSet), 0, bytes, length, wide, 2) <= 0)
        return 0;
    return wide[0];
}

// Loads, places and (for bitmaps) rasterises one glyph.
std::shared_ptr<const CachedGlyph> MakeGlyph(FontInstance &font, UINT code, UINT format, const MAT2 &mat,
                                             HintMode mode, bool render)
{
    auto glyph = std::make_shared<CachedGlyph>();
    glyph->result = GDI_ERROR;
    FT_UInt index = (format & GGO_GLYPH_INDEX) ? FT_UInt(code) : font.GlyphIndex(CharacterOf(font, code));
    StrikeBitmap strike;
    if (render && IsIdentity(mat) && !font.transformed && font.StrikeGlyph(index, &strike)) {
        glyph->metrics = strike.gm;
        glyph->result = DWORD(strike.bits.size());
        glyph->bits = std::move(strike.bits);
        return glyph;
    }
    std::shared_ptr<const GlyphOutline> outline = font.Outline(index, mode);
    if (!outline)
        return glyph;
    FT_Matrix user{FixedOf(mat.eM11), FixedOf(mat.eM21), FixedOf(mat.eM12), FixedOf(mat.eM22)};
    GlyphPlacement place = PlaceGlyph(font, *outline, IsIdentity(mat) ? nullptr : &user);
    glyph->metrics = place.gm;
    // A bitmap beyond 256 MiB (an absurd size or matrix) is refused rather
    // than allocated.
    uint64_t width = uint64_t((place.box.xMax - place.box.xMin) >> 6);
    uint64_t height = uint64_t((place.box.yMax - place.box.yMin) >> 6);
    if (((width + 31) >> 5) * 4 * height > (uint64_t(256) << 20))
        return glyph;
    glyph->result = render ? BitmapSize(place) : 1;
    if (render && glyph->result) {
        glyph->bits.resize(glyph->result);
        RasteriseGlyph(*outline, place, glyph->bits.data());
        CountRasterised();
    }
    return glyph;
}

// The anti-aliased formats (not cached: the library draws 1-bit glyphs):
// hinted for the normal target, rows padded to 4 bytes, 5, 17 or 65 levels.
DWORD GrayGlyph(FontInstance &font, UINT code, UINT format, UINT kind, LPGLYPHMETRICS metrics, DWORD size,
                LPVOID buffer, const MAT2 &mat)
{
    FT_UInt index = (format & GGO_GLYPH_INDEX) ? FT_UInt(code) : font.GlyphIndex(CharacterOf(font, code));
    std::shared_ptr<const GlyphOutline> outline = font.Outline(index, HintMode::Metrics);
    if (!outline)
        return GDI_ERROR;
    FT_Matrix user{FixedOf(mat.eM11), FixedOf(mat.eM21), FixedOf(mat.eM12), FixedOf(mat.eM22)};
    GlyphPlacement place = PlaceGlyph(font, *outline, IsIdentity(mat) ? nullptr : &user);
    uint64_t width = uint64_t((place.box.xMax - place.box.xMin) >> 6);
    uint64_t height = uint64_t((place.box.yMax - place.box.yMin) >> 6);
    uint64_t pitch = (width + 3) / 4 * 4;
    if (pitch * height > (uint64_t(256) << 20))
        return GDI_ERROR;
    DWORD needed = DWORD(pitch * height);
    if (buffer && size && (!needed || needed > size))
        return GDI_ERROR;
    if (metrics)
        *metrics = place.gm;
    if (!buffer || !size)
        return needed;
    int levels = kind == GGO_GRAY2_BITMAP ? 4 : kind == GGO_GRAY4_BITMAP ? 16 : 64;
    RasteriseGray(*outline, place, int(pitch), levels, static_cast<uint8_t *>(buffer));
    return needed;
}

// Each thread keeps its most recent glyphs in a small direct-mapped table
// in front of the shared cache: the fetch that follows a size query, and
// text drawn again, are served without a lock. The table holds at most
// kRecent glyphs a thread, beyond the shared cache's bound.
constexpr size_t kRecent = 256;
struct RecentGlyph {
    GlyphKey key;
    uint32_t generation = 0;
    std::shared_ptr<const CachedGlyph> glyph;
};
thread_local RecentGlyph tRecent[kRecent];

size_t RecentSlot(const GlyphKey &k)
{
    uint64_t h = (k.font * 0x9E3779B97F4A7C15ull) ^ (uint64_t(k.code) * 0xC2B2AE3D27D4EB4Full) ^
                 uint64_t(uint32_t(k.m[0]) ^ (uint32_t(k.m[1]) << 7) ^ (uint32_t(k.m[2]) << 13) ^
                          (uint32_t(k.m[3]) << 19));
    return size_t((h ^ (h >> 32)) % kRecent);
}

}  // namespace

}  // namespace znvgdi

using namespace znvgdi;

namespace {

// What the size query and the fetch return for a glyph record.
DWORD Deliver(const CachedGlyph &glyph, LPGLYPHMETRICS metrics, DWORD size, LPVOID buffer)
{
    if (glyph.result == GDI_ERROR)
        return GDI_ERROR;
    if (!buffer || !size) {
        if (metrics)
            *metrics = glyph.metrics;
        return glyph.result;
    }
    if (!glyph.result || glyph.result > size)
        return GDI_ERROR;
    if (metrics)
        *metrics = glyph.metrics;
    std::memcpy(buffer, glyph.bits.data(), glyph.result);
    return glyph.result;
}

GlyphKey KeyOf(const FontInstance &font, UINT code, UINT format, const MAT2 &matrix)
{
    GlyphKey key;
    key.font = font.id;
    key.code = code | (format & GGO_GLYPH_INDEX ? 0x80000000u : 0u);
    key.m[0] = int32_t(FixedOf(matrix.eM11));
    key.m[1] = int32_t(FixedOf(matrix.eM12));
    key.m[2] = int32_t(FixedOf(matrix.eM21));
    key.m[3] = int32_t(FixedOf(matrix.eM22));
    return key;
}

}  // namespace

extern "C" ZNVGDI_API DWORD WINAPI GetGlyphOutlineA(HDC hdc, UINT code, UINT format, LPGLYPHMETRICS metrics,
                                                    DWORD size, LPVOID buffer, const MAT2 *matrix)
{
    if (!matrix)
        return GDI_ERROR;
    UINT kind = format & ~UINT(GGO_GLYPH_INDEX);
    std::shared_ptr<DCObject> dc = FindAs<DCObject>(hdc, ObjectKind::DC);
    std::shared_ptr<FontObject> font;
    if (dc && kind == GGO_BITMAP) {
        // A glyph this thread drew lately is served under the DC's lock,
        // without taking a count on the font (threads drawing in one font
        // would otherwise fight over it).
        std::unique_lock<std::mutex> lock(dc->mutex);
        GdiObject *selected = dc->font.get();
        if (selected && selected->kind == ObjectKind::Font) {
            const FontObject *object = static_cast<const FontObject *>(selected);
            if (object->instance) {
                GlyphKey key = KeyOf(*object->instance, code, format, *matrix);
                const RecentGlyph &recent = tRecent[RecentSlot(key)];
                if (recent.glyph && recent.key == key && recent.generation == GlyphCacheGeneration()) {
                    lock.unlock();
                    return Deliver(*recent.glyph, metrics, size, buffer);  // the record is this thread's
                }
            }
            font = std::static_pointer_cast<FontObject>(dc->font);
        }
    } else if (dc)
        font = SelectedFont(hdc);
    if (!font || !font->instance) {
        SetLastError(ERROR_INVALID_HANDLE);
        return GDI_ERROR;
    }
    if (kind == GGO_METRICS) {
        std::shared_ptr<const CachedGlyph> g =
            MakeGlyph(*font->instance, code, format, *matrix, HintMode::Metrics, false);
        if (g->result != GDI_ERROR && metrics)
            *metrics = g->metrics;
        return g->result;
    }
    if (kind == GGO_GRAY2_BITMAP || kind == GGO_GRAY4_BITMAP || kind == GGO_GRAY8_BITMAP)
        return GrayGlyph(*font->instance, code, format, kind, metrics, size, buffer, *matrix);
    if (kind != GGO_BITMAP)
        return GDI_ERROR;

    GlyphKey key = KeyOf(*font->instance, code, format, *matrix);
    uint32_t generation = GlyphCacheGeneration();
    RecentGlyph &recent = tRecent[RecentSlot(key)];
    if (!(recent.glyph && recent.key == key && recent.generation == generation)) {
        std::shared_ptr<const CachedGlyph> found = FindGlyph(key);
        if (!found) {
            found = MakeGlyph(*font->instance, code, format, *matrix, HintMode::Mono, true);
            StoreGlyph(key, found);
        }
        recent.key = key;
        recent.generation = generation;
        recent.glyph = std::move(found);
    }
    return Deliver(*recent.glyph, metrics, size, buffer);
}
