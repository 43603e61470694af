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
    FT_UInt index = (format & GGO_GLYPH_INDEX) ? FT_UInt(code) : font.GlyphIndex(CharacterOf(code));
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
// in front of the shared cache, with the DC and realised font it last drew
// with: a glyph drawn again is served with no lock, no reference count and
// no key built twice. The table holds at most kRecent glyphs a thread,
// beyond the shared cache's bound.
constexpr size_t kRecent = 256;
// What a query reads first sits in the entry's first cache line: the key,
// the generation and the size query's answer.
struct alignas(64) RecentGlyph {
    GlyphKey key;
    uint32_t generation = 0;
    DWORD result = 0;
    GLYPHMETRICS metrics{};
    const uint8_t *bits = nullptr;
    std::shared_ptr<const CachedGlyph> glyph;  // keeps `bits` alive
};

struct ThreadGlyphs {
    // The DC of the last bitmap query, kept alive here; its handle word and
    // its font handle tell with two loads that it still draws in the font
    // whose instance is `fontId`.
    HDC hdc = nullptr;
    std::shared_ptr<DCObject> dc;
    const std::atomic<uintptr_t> *handleWord = nullptr;
    const std::atomic<HGDIOBJ> *fontWord = nullptr;  // the DC's font handle
    HGDIOBJ fontHandle = nullptr;
    uint64_t fontId = 0;
    // The last glyph asked for: the fetch after a size query finds it here.
    const RecentGlyph *last = nullptr;
    RecentGlyph recent[kRecent];
};

// One pointer a thread, in the initial-exec model so that reaching it is a
// single load instead of a call; the owner below frees it at thread exit.
thread_local ThreadGlyphs *tGlyphs __attribute__((tls_model("initial-exec"))) = nullptr;

struct ThreadGlyphsOwner {
    ~ThreadGlyphsOwner()
    {
        delete tGlyphs;
        tGlyphs = nullptr;
    }
};

ThreadGlyphs *MakeThreadGlyphs()
{
    thread_local ThreadGlyphsOwner owner;
    (void)owner;
    if (!tGlyphs)
        tGlyphs = new (std::nothrow) ThreadGlyphs;
    return tGlyphs;
}

size_t RecentSlot(const GlyphKey &k)
{
    uint64_t h = (k.font * 0x9E3779B97F4A7C15ull) ^ (uint64_t(k.code) * 0xC2B2AE3D27D4EB4Full) ^
                 uint64_t(uint32_t(k.m[0]) ^ (uint32_t(k.m[1]) << 7) ^ (uint32_t(k.m[2]) << 13) ^
                          (uint32_t(k.m[3]) << 19));
    return size_t((h ^ (h >> 32)) % kRecent);
}

// The MAT2's four values as the key holds them (a FIXED is its 32 bits).
void MatrixWords(const MAT2 &m, int32_t out[4])
{
    out[0] = int32_t(FixedOf(m.eM11));
    out[1] = int32_t(FixedOf(m.eM12));
    out[2] = int32_t(FixedOf(m.eM21));
    out[3] = int32_t(FixedOf(m.eM22));
}

// Field by field, so that no wide load meets two narrow stores.
bool SameKey(const GlyphKey &k, uint64_t font, uint32_t code, const int32_t m[4])
{
    return k.code == code && k.m[0] == m[0] && k.m[1] == m[1] && k.m[2] == m[2] && k.m[3] == m[3] &&
           k.font == font;
}

// The thread's record of a glyph of the DC's font, if it has a current one.
const RecentGlyph *RecentHit(ThreadGlyphs &t, HDC hdc, uint32_t code, const MAT2 &matrix)
{
    if (!hdc || hdc != t.hdc || t.handleWord->load(std::memory_order_acquire) != reinterpret_cast<uintptr_t>(hdc) ||
        t.fontWord->load(std::memory_order_acquire) != t.fontHandle)
        return nullptr;
    int32_t m[4];
    MatrixWords(matrix, m);
    const uint32_t generation = GlyphCacheGeneration();
    const RecentGlyph *r = t.last;
    if (!(r && SameKey(r->key, t.fontId, code, m))) {
        GlyphKey key;
        key.font = t.fontId;
        key.code = code;
        std::memcpy(key.m, m, sizeof m);
        r = &t.recent[RecentSlot(key)];
        if (!SameKey(r->key, t.fontId, code, m))
            return nullptr;
    }
    if (!r->glyph || r->generation != generation)
        return nullptr;
    t.last = r;
    return r;
}

}  // namespace

}  // namespace znvgdi

using namespace znvgdi;

namespace {

// A glyph's bitmap into the caller's buffer. Most are a few rows of 4
// bytes: up to 64 bytes go in overlapping 16-byte copies, inline.
void CopyBits(uint8_t *to, const uint8_t *from, size_t n)
{
    if (n < 16 || n > 64) {
        std::memcpy(to, from, n);
        return;
    }
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
    if (n > 32) {
        std::memcpy(to + 16, from + 16, 16);
        std::memcpy(to + n - 32, from + n - 32, 16);
    }
}

// What the size query and the fetch return for a glyph record: the
// result, the metrics and the bitmap of `result` bytes.
DWORD Deliver(DWORD result, const GLYPHMETRICS &glyphMetrics, const uint8_t *bits, LPGLYPHMETRICS metrics,
              DWORD size, LPVOID buffer)
{
    if (result == GDI_ERROR)
        return GDI_ERROR;
    if (!buffer || !size) {
        if (metrics)
            *metrics = glyphMetrics;
        return result;
    }
    if (!result || result > size)
        return GDI_ERROR;
    if (metrics)
        *metrics = glyphMetrics;
    CopyBits(static_cast<uint8_t *>(buffer), bits, result);
    return result;
}

DWORD Deliver(const CachedGlyph &glyph, LPGLYPHMETRICS metrics, DWORD size, LPVOID buffer)
{
    return Deliver(glyph.result, glyph.metrics, glyph.bits.data(), metrics, size, buffer);
}

DWORD Deliver(const RecentGlyph &recent, LPGLYPHMETRICS metrics, DWORD size, LPVOID buffer)
{
    return Deliver(recent.result, recent.metrics, recent.bits, metrics, size, buffer);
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
    const uint32_t keyCode = code | (format & GGO_GLYPH_INDEX ? 0x80000000u : 0u);
    if (kind == GGO_BITMAP) {
        if (ThreadGlyphs *t = tGlyphs)
            if (const RecentGlyph *r = RecentHit(*t, hdc, keyCode, *matrix))
                return Deliver(*r, metrics, size, buffer);  // the record is this thread's
    }
    std::shared_ptr<DCObject> dc = FindAs<DCObject>(hdc, ObjectKind::DC);
    std::shared_ptr<FontObject> font;
    HGDIOBJ fontHandle = nullptr;
    if (dc) {
        std::lock_guard<std::mutex> lock(dc->mutex);
        GdiObject *selected = dc->font.get();
        if (selected && selected->kind == ObjectKind::Font) {
            font = std::static_pointer_cast<FontObject>(dc->font);
            fontHandle = dc->fontHandle.load(std::memory_order_relaxed);
        }
    }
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
    ThreadGlyphs *t = MakeThreadGlyphs();
    std::shared_ptr<const CachedGlyph> local;  // without a thread record
    RecentGlyph *recent = t ? &t->recent[RecentSlot(key)] : nullptr;
    if (!(recent && recent->glyph && recent->key == key && recent->generation == generation)) {
        std::shared_ptr<const CachedGlyph> found = FindGlyph(key);
        if (!found) {
            found = MakeGlyph(*font->instance, code, format, *matrix, HintMode::Mono, true);
            StoreGlyph(key, found);
        }
        if (!recent) {
            local = std::move(found);
            return Deliver(*local, metrics, size, buffer);
        }
        recent->key = key;
        recent->generation = generation;
        recent->result = found->result;
        recent->metrics = found->metrics;
        recent->bits = found->bits.data();
        recent->glyph = std::move(found);
    }
    // Later queries on this DC in this font find the glyph without a lock.
    if (t->hdc != hdc || t->dc != dc) {
        t->dc = dc;
        t->hdc = hdc;
        t->handleWord = HandleWord(hdc);
        t->fontWord = &dc->fontHandle;
    }
    t->fontHandle = fontHandle;
    t->fontId = font->instance->id;
    t->last = recent;
    return Deliver(*recent, metrics, size, buffer);
}
