// glyph_outline.cpp - GetGlyphOutlineA: 1-bit glyph bitmaps and glyph
// metrics, served from the glyph cache after the first rasterisation.
#include "codepage.h"
#include "font_engine_state.h"
#include "font_instance.h"
#include "font_object.h"
#include "glyph_cache.h"
#include "glyph_ink.h"
#include "memory_short.h"

#include <znvgdi_private.h>

#include <algorithm>
#include <cstring>

namespace znvgdi {
namespace {

// Inside this file a character code with this bit is a UTF-16 unit of a
// wide call; an ANSI code never has it (see AnsiCode), so the caches key
// the two apart.
constexpr UINT kWideCode = 0x40000000;

// An ANSI code as CharacterOf reads it: its low 16 bits.
inline UINT AnsiCode(UINT code, UINT format)
{
    return code <= 0xFFFF || (format & GGO_GLYPH_INDEX) ? code : code & 0xFFFF;
}

// A wide call's code: wine reads only its low 16 bits, so a character
// beyond them is never reached; by glyph index it is an A call's.
inline UINT WideCode(UINT code, UINT format)
{
    return format & GGO_GLYPH_INDEX ? code : (code & 0xFFFF) | kWideCode;
}

FT_Fixed FixedOf(FIXED f)
{
    return FT_Fixed(int32_t(uint32_t(uint16_t(f.value)) << 16 | f.fract));
}

bool IsIdentity(const MAT2 &m)
{
    return FixedOf(m.eM11) == 0x10000 && FixedOf(m.eM12) == 0 && FixedOf(m.eM21) == 0 && FixedOf(m.eM22) == 0x10000;
}

// The Unicode character of an ANSI code in the code page of the font's
// charset: a code whose high byte leads a two-byte character there is that
// character; of any other code only the low byte counts, as in wine (so
// 0x82A0 in a font read as code page 1252 is U+00A0).
uint32_t CharacterOf(const FontInstance &font, UINT code)
{
    const UINT codePage = CodePageOfCharset(font.key.charSet);
    const CodePageTable *table = CodePageTableOf(codePage);
    const BYTE high = BYTE(code >> 8);
    char bytes[2];
    int length = 0;
    if (code > 0xff && table && table->lead[high])
        bytes[length++] = char(high);
    bytes[length++] = char(code & 0xff);
    WCHAR wide[2] = {0, 0};
    if (MultiByteToWideChar(codePage, 0, bytes, length, wide, 2) <= 0)
        return 0;
    return wide[0];
}

// FreeType's monochrome rasteriser counts rows and columns in 16 bits: a
// bitmap wider or taller than this is never asked of it (it would loop for
// ever or drop pixels). Such glyphs fail, as a damaged glyph does.
constexpr uint64_t kMaxBitmapSide = 32767;
// Bitmaps up to this size are made once and kept (cache, recent table);
// larger ones are rasterised straight into the caller's buffer each time
// they are fetched, so that no thread holds on to them.
constexpr DWORD kKeptBitmap = 256u << 10;
// Bitmaps up to this size are rasterised on the stack.
constexpr DWORD kLocalBitmap = 4096;

bool Oversized(const GlyphPlacement &place)
{
    uint64_t width = uint64_t((place.box.xMax - place.box.xMin) >> 6);
    uint64_t height = uint64_t((place.box.yMax - place.box.yMin) >> 6);
    return width > kMaxBitmapSide || height > kMaxBitmapSide;
}

GlyphChoice GlyphOf(FontInstance &font, UINT code, UINT format)
{
    const bool byIndex = format & GGO_GLYPH_INDEX;
    if (byIndex)
        return font.Choose(code, true);
    return font.Choose(code & kWideCode ? code & 0xFFFF : CharacterOf(font, code), false);
}

// Where a glyph's outline lands under the caller's matrix (none at the
// identity).
GlyphPlacement PlaceUnder(const FontInstance &font, const GlyphOutline &outline, const MAT2 &mat)
{
    FT_Matrix user{FixedOf(mat.eM11), FixedOf(mat.eM21), FixedOf(mat.eM12), FixedOf(mat.eM22)};
    return PlaceGlyph(font, outline, IsIdentity(mat) ? nullptr : &user, false);
}

// A glyph loaded and placed under the caller's matrix, with the size of
// its bitmap in one of the two row forms: one bit a pixel in rows padded to
// 32 bits, or one byte a pixel in rows padded to 4 bytes.
struct PlacedBitmap {
    std::shared_ptr<const GlyphOutline> outline;  // null: the glyph has none
    GlyphPlacement place;
    uint64_t pitch = 0;      // bytes a row
    uint64_t bytes = 0;      // the whole bitmap
    bool oversized = false;  // a side beyond the rasteriser's reach
    bool absurd = false;     // beyond 256 MiB: refused rather than allocated
};

PlacedBitmap PlaceBitmap(FontInstance &font, const GlyphChoice &choice, const MAT2 &mat, HintMode mode, bool mono)
{
    PlacedBitmap p;
    p.outline = font.Outline(choice.index, mode, choice.turned);
    if (!p.outline)
        return p;
    p.place = PlaceUnder(font, *p.outline, mat);
    p.oversized = Oversized(p.place);
    const uint64_t width = uint64_t((p.place.box.xMax - p.place.box.xMin) >> 6);
    const uint64_t height = uint64_t((p.place.box.yMax - p.place.box.yMin) >> 6);
    p.pitch = mono ? ((width + 31) >> 5) * 4 : (width + 3) / 4 * 4;
    p.bytes = p.pitch * height;
    p.absurd = p.bytes > (uint64_t(256) << 20);
    return p;
}

// Loads and places one glyph; for bitmaps up to kKeptBitmap also
// rasterises it, with its ink list after the bitmap where it is `shared`
// (a glyph that a draw alone uses would not pay for one). A larger bitmap
// keeps only its size and metrics (bits.size() < result marks it).
// `spare`, where given, is a record nothing else holds, made again for it.
std::shared_ptr<CachedGlyph> MakeGlyph(FontInstance &font, UINT code, UINT format, const MAT2 &mat, HintMode mode,
                                       bool render, bool shared = true, std::shared_ptr<CachedGlyph> spare = nullptr)
{
    std::shared_ptr<CachedGlyph> glyph = spare ? std::move(spare) : std::make_shared<CachedGlyph>();
    glyph->metrics = GLYPHMETRICS{};
    glyph->bits.clear();
    glyph->result = GDI_ERROR;
    const GlyphChoice choice = GlyphOf(font, code, format);
    StrikeBitmap strike;
    if (render && IsIdentity(mat) && !font.transformed && !choice.turned && font.StrikeGlyph(choice.index, &strike)) {
        glyph->metrics = strike.gm;
        glyph->result = DWORD(strike.bits.size());
        glyph->bits = std::move(strike.bits);
        if (glyph->result)
            AppendInkList(glyph->bits, glyph->result, glyph->metrics, shared);
        return glyph;
    }
    const PlacedBitmap p = PlaceBitmap(font, choice, mat, mode, true);
    if (!p.outline)
        return glyph;
    glyph->metrics = p.place.gm;
    if ((render && p.oversized) || p.absurd)
        return glyph;
    glyph->result = render ? DWORD(p.bytes) : 1;
    if (render && glyph->result && glyph->result <= kKeptBitmap) {
        // A small bitmap is made on the stack and copied once, with its ink
        // list, into a vector of its final size.
        uint8_t local[kLocalBitmap];
        std::vector<uint8_t> large;
        uint8_t *bits = local;
        if (glyph->result > kLocalBitmap) {
            large.resize(glyph->result);
            bits = large.data();
        }
        if (!RasteriseGlyph(*p.outline, p.place, int(p.pitch), 1, bits)) {
            glyph->result = GDI_ERROR;
            return glyph;
        }
        MakeInkedBits(bits, glyph->result, glyph->metrics, shared, glyph->bits);
        CountRasterised();
    }
    return glyph;
}

// A glyph too large to keep, into `bits`, tile by tile as its parts are
// made: the tiles of `part` in rows of `pitch` bytes, or with no part the
// whole bitmap in its own rows.
bool RasteriseTiles(FontInstance &font, UINT code, UINT format, const MAT2 &mat, uint8_t *bits, size_t pitch,
                    const RECT *part)
{
    const PlacedBitmap p = PlaceBitmap(font, GlyphOf(font, code, format), mat, HintMode::Mono, true);
    if (!p.outline || p.oversized)
        return false;
    RECT whole;
    if (!part) {
        whole = RECT{0, 0, LONG((p.place.box.xMax - p.place.box.xMin) >> 6),
                     LONG((p.place.box.yMax - p.place.box.yMin) >> 6)};
        pitch = size_t(p.pitch);
        part = &whole;
    }
    if (!RasteriseGlyphTiles(*p.outline, p.place, bits, pitch, *part))
        return false;
    CountRasterised();
    return true;
}

// The anti-aliased formats (not cached: the library draws 1-bit glyphs):
// hinted for the normal target, rows padded to 4 bytes, 5, 17 or 65 levels.
DWORD GrayGlyph(FontInstance &font, UINT code, UINT format, UINT kind, LPGLYPHMETRICS metrics, DWORD size,
                LPVOID buffer, const MAT2 &mat)
{
    const PlacedBitmap p = PlaceBitmap(font, GlyphOf(font, code, format), mat, HintMode::Metrics, false);
    if (!p.outline || p.oversized || p.absurd)
        return GDI_ERROR;
    DWORD needed = DWORD(p.bytes);
    if (buffer && size && (!needed || needed > size))
        return GDI_ERROR;
    if (metrics)
        *metrics = p.place.gm;
    if (!buffer || !size)
        return needed;
    int levels = kind == GGO_GRAY2_BITMAP ? 4 : kind == GGO_GRAY4_BITMAP ? 16 : 64;
    if (!RasteriseGlyph(*p.outline, p.place, int(p.pitch), levels, static_cast<uint8_t *>(buffer)))
        return GDI_ERROR;
    return needed;
}

// Each thread keeps its most recent glyphs in a small two-way table (a key
// may sit in either slot of its pair, the older of the two replaced first)
// in front of the shared cache, with the DC and realised font it last drew
// with: a glyph drawn again is served with no lock, no reference count and
// no key built twice. The glyphs of a draw that alone uses its matrix take
// the kOwn slots past them, by font and code alone: the same character of
// the next such draw (turning text) takes the same slot, still in the
// cache, and the record it leaves. Bitmaps up to kRecentSmall bytes take
// any slot; of larger ones the table keeps the last one only, so a thread
// holds at most (kRecent + kOwn) * kRecentSmall + kKeptBitmap bytes of
// bitmaps beyond the shared cache's bound.
constexpr size_t kRecent = 512;
constexpr size_t kOwn = 256;
constexpr size_t kRecentSmall = 16u << 10;
// One cache line an entry: the key field by field with the generation in
// what would be its padding, the size query's answer and the bitmap. The
// records that keep the bitmaps alive sit apart, read only on a miss.
struct alignas(64) RecentGlyph {
    uint64_t font = 0;  // 0: empty (instance ids start at 1)
    int32_t m[4] = {};
    uint32_t code = 0;
    uint32_t generation = 0;
    DWORD result = 0;
    GLYPHMETRICS metrics{};
    const uint8_t *bits = nullptr;  // null when the bitmap is made where fetched
};
static_assert(sizeof(RecentGlyph) == 64, "one cache line an entry");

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
    // The draw under way (znvgdi_BeginGlyphDraw) and the matrix it alone
    // uses, if any: its glyphs skip the shared cache.
    bool inDraw = false;
    uint64_t draw = 0;
    uint64_t transientDraw = 0;
    int32_t transientMatrix[4] = {};
    RecentGlyph *large = nullptr;  // the slot of the one larger bitmap
    RecentGlyph recent[kRecent + kOwn];
    std::shared_ptr<const CachedGlyph> owner[kRecent + kOwn];  // keeps recent[i].bits alive
    uint8_t older[(kRecent + kOwn) / 2] = {};                  // of each pair, the slot filled first
};

// One pointer a thread, in the initial-exec model so that reaching it is a
// single load instead of a call. Plain data: the table is freed through the
// engine's thread key (glyph_cache_state.h), never a thread_local destructor.
thread_local ThreadGlyphs *tGlyphs __attribute__((tls_model("initial-exec"))) = nullptr;

// The thread's table, made at its first glyph query; null when memory or the
// key is short, and then the query goes to the shared cache alone.
ThreadGlyphs *MakeThreadGlyphs()
{
    if (tGlyphs)
        return tGlyphs;
    const ThreadGlyphsKey &key = Engine().glyphCache.threadGlyphs;
    if (!key.made)
        return nullptr;
    ThreadGlyphs *made = new (std::nothrow) ThreadGlyphs;
    if (made && pthread_setspecific(key.key, made) != 0) {
        delete made;
        made = nullptr;
    }
    tGlyphs = made;
    return made;
}

// The first slot of the key's pair; the other is the next one. Inline: out
// of line, the key went through memory and a hit paid a third more.
__attribute__((always_inline)) inline size_t RecentSlot(const GlyphKey &k)
{
    uint64_t h = (k.font * 0x9E3779B97F4A7C15ull) ^ (uint64_t(k.code) * 0xC2B2AE3D27D4EB4Full) ^
                 uint64_t(uint32_t(k.m[0]) ^ (uint32_t(k.m[1]) << 7) ^ (uint32_t(k.m[2]) << 13) ^
                          (uint32_t(k.m[3]) << 19));
    // Mixed, so that keys apart only in high bits (a glyph unrotated and at
    // 90 degrees: the matrices' low bits are all 0) do not share a pair.
    h = (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
    return size_t((h >> 32) % kRecent) & ~size_t(1);
}

// The first slot of the pair that a draw's own glyph of the key takes.
size_t OwnSlot(const GlyphKey &k)
{
    const uint64_t h = ((k.font * 0x9E3779B97F4A7C15ull) ^ (uint64_t(k.code) * 0xC2B2AE3D27D4EB4Full)) *
                       0xBF58476D1CE4E5B9ull;
    return kRecent + (size_t((h >> 32) % kOwn) & ~size_t(1));
}

// A glyph record whose bitmap was not kept (too large): it is rasterised
// where it is asked for.
bool Unkept(const CachedGlyph &glyph)
{
    return glyph.result != GDI_ERROR && glyph.result && glyph.bits.size() < glyph.result;
}

// Whether the entry's bitmap is whole in `bits` (a glyph with no bitmap
// counts as kept: there is nothing to make).
bool Kept(const RecentGlyph &r)
{
    return r.bits || r.result == 0 || r.result == GDI_ERROR;
}

void KeepRecent(ThreadGlyphs &t, RecentGlyph &slot, const GlyphKey &key, uint32_t generation,
                std::shared_ptr<const CachedGlyph> glyph)
{
    bool large = glyph->bits.size() > kRecentSmall;
    if (large && t.large && t.large != &slot) {
        t.large->font = 0;
        t.large->bits = nullptr;
        t.owner[t.large - t.recent].reset();
    }
    if (large)
        t.large = &slot;
    else if (t.large == &slot)
        t.large = nullptr;
    slot.font = key.font;
    std::memcpy(slot.m, key.m, sizeof slot.m);
    slot.code = key.code;
    slot.generation = generation;
    slot.result = glyph->result;
    slot.metrics = glyph->metrics;
    slot.bits = Unkept(*glyph) ? nullptr : glyph->bits.data();
    const size_t index = size_t(&slot - t.recent);
    t.owner[index] = std::move(glyph);
    t.older[index / 2] = uint8_t((index & 1) ^ 1);  // the other slot is now the older
}

// The code as the key holds it: glyph indices apart from character codes.
inline uint32_t KeyCode(UINT code, UINT format)
{
    return code | (format & GGO_GLYPH_INDEX ? 0x80000000u : 0u);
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
bool SameKey(const RecentGlyph &r, uint64_t font, uint32_t code, const int32_t m[4])
{
    return r.code == code && r.m[0] == m[0] && r.m[1] == m[1] && r.m[2] == m[2] && r.m[3] == m[3] && r.font == font;
}

// A glyph made for a draw that alone uses its matrix is kept with its
// generation marked: it serves that draw, and a later draw, which shares
// its glyphs, makes the glyph again for the shared cache (with its stores).
constexpr uint32_t kAloneMark = 0x80000000u;

// Whether the thread's draw is known to use `m` alone: its glyphs under
// `m` are in the slots of such glyphs, and in no other.
inline bool OwnDrawOf(const ThreadGlyphs &t, const int32_t m[4])
{
    return t.inDraw && t.transientDraw == t.draw && std::memcmp(t.transientMatrix, m, sizeof t.transientMatrix) == 0;
}

bool ServesThisDraw(const ThreadGlyphs &t, const RecentGlyph &r, uint32_t generation)
{
    return r.generation == (generation ^ kAloneMark) && t.inDraw && t.transientDraw == t.draw &&
           std::memcmp(t.transientMatrix, r.m, sizeof r.m) == 0;
}

// The thread's record of a glyph of the DC's font, if it has a current one.
// Inlined into each query: it is the whole of a hit.
__attribute__((always_inline)) inline const RecentGlyph *RecentHit(ThreadGlyphs &t, HDC hdc, uint32_t code,
                                                                   const MAT2 &matrix)
{
    if (!hdc || hdc != t.hdc || t.handleWord->load(std::memory_order_acquire) != reinterpret_cast<uintptr_t>(hdc) ||
        t.fontWord->load(std::memory_order_acquire) != t.fontHandle)
        return nullptr;
    int32_t m[4];
    MatrixWords(matrix, m);
    const uint32_t generation = GlyphCacheGeneration();
    const RecentGlyph *r = t.last;
    if (!(r && SameKey(*r, t.fontId, code, m))) {
        GlyphKey key;
        key.font = t.fontId;
        key.code = code;
        std::memcpy(key.m, m, sizeof m);
        // A draw's own glyph is in its pair past the shared ones.
        r = &t.recent[OwnDrawOf(t, m) ? OwnSlot(key) : RecentSlot(key)];
        if (!SameKey(*r, t.fontId, code, m) && !SameKey(*++r, t.fontId, code, m))
            return nullptr;
    }
    if (r->generation != generation && !ServesThisDraw(t, *r, generation))
        return nullptr;
    t.last = r;
    return r;
}

}  // namespace

void FreeThreadGlyphs(void *table)
{
    tGlyphs = nullptr;
    delete static_cast<ThreadGlyphs *>(table);
}

void DropThreadGlyphs()
{
    if (ThreadGlyphs *t = tGlyphs) {
        pthread_setspecific(Engine().glyphCache.threadGlyphs.key, nullptr);
        FreeThreadGlyphs(t);
    }
}

}  // namespace znvgdi

using namespace znvgdi;

namespace {

// A glyph's bitmap into the caller's buffer. Most are a few dozen rows of
// 4 or 8 bytes: up to 256 bytes go in 16-byte copies, inline, the last one
// overlapping the one before.
void CopyBits(uint8_t *to, const uint8_t *from, size_t n)
{
    if (n < 16 || n > 256) {
        std::memcpy(to, from, n);
        return;
    }
    for (size_t i = 0; i + 16 < n; i += 16)
        std::memcpy(to + i, from + i, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
}

// What the size query and the fetch return for a glyph record: the
// result, the metrics and the bitmap of `result` bytes.
DWORD Deliver(DWORD result, const GLYPHMETRICS &glyphMetrics, const uint8_t *bits, LPGLYPHMETRICS metrics, DWORD size,
              LPVOID buffer)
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
    key.code = KeyCode(code, format);
    MatrixWords(matrix, key.m);
    return key;
}

// Matrices that draws have used lately, process-wide, oldest replaced first.
constexpr size_t kSeenMatrices = 64;
struct SeenMatrices {
    std::mutex mutex;
    int32_t m[kSeenMatrices][4] = {};
    size_t next = 0, count = 0;
};

SeenMatrices &Seen()
{
    static SeenMatrices seen;
    return seen;
}

// Whether the glyphs of the thread's draw under `m` are this draw's alone:
// the draw is the first since the matrix was last seen to use it. A draw
// that finds the matrix seen before uses the shared cache, as does any
// query outside a draw and any under the identity.
bool DrawsAlone(ThreadGlyphs &t, const int32_t m[4])
{
    if (!t.inDraw || (m[0] == 0x10000 && m[1] == 0 && m[2] == 0 && m[3] == 0x10000))
        return false;
    if (t.transientDraw == t.draw && std::memcmp(t.transientMatrix, m, sizeof t.transientMatrix) == 0)
        return true;
    SeenMatrices &seen = Seen();
    std::lock_guard<std::mutex> lock(seen.mutex);
    for (size_t i = 0; i < seen.count; ++i)
        if (std::memcmp(seen.m[i], m, sizeof seen.m[i]) == 0)
            return false;
    std::memcpy(seen.m[seen.next], m, sizeof seen.m[seen.next]);
    seen.next = (seen.next + 1) % kSeenMatrices;
    if (seen.count < kSeenMatrices)
        ++seen.count;
    std::memcpy(t.transientMatrix, m, sizeof t.transientMatrix);
    t.transientDraw = t.draw;
    return true;
}

// The slot of the key's pair (from `first`) that holds it, else the one to
// replace: an empty one, else the older.
RecentGlyph *RecentSlotFor(ThreadGlyphs &t, const GlyphKey &key, size_t first)
{
    RecentGlyph *pair = &t.recent[first];
    for (int i = 0; i < 2; ++i)
        if (SameKey(pair[i], key.font, key.code, key.m))
            return &pair[i];
    if (pair[0].font == 0)
        return &pair[0];
    if (pair[1].font == 0)
        return &pair[1];
    return &pair[t.older[first / 2]];
}

// The record in the thread's slot, taken out of it (the slot left empty)
// to be made again for a draw's own glyph, where nothing else holds it and
// its bytes are few: turning text then allocates and frees nothing a
// glyph. Null where it cannot be taken.
std::shared_ptr<CachedGlyph> TakeSpare(ThreadGlyphs &t, RecentGlyph &slot)
{
    std::shared_ptr<const CachedGlyph> &owner = t.owner[&slot - t.recent];
    // (The one larger bitmap has more bytes than kRecentSmall: never taken.)
    if (!owner || owner.use_count() != 1 || owner->bits.capacity() > kRecentSmall)
        return nullptr;
    slot.font = 0;
    slot.bits = nullptr;
    // Every record is made as a CachedGlyph that may change (MakeGlyph).
    return std::const_pointer_cast<CachedGlyph>(std::move(owner));
}

// The record of a GGO_BITMAP glyph: from this thread's recent table, the
// shared cache, or made now. *slot: the thread's record of it (null when the
// thread has no table).
std::shared_ptr<const CachedGlyph> BitmapGlyph(FontInstance &font, UINT code, UINT format, const MAT2 &matrix,
                                               RecentGlyph **slot = nullptr)
{
    GlyphKey key = KeyOf(font, code, format, matrix);
    uint32_t generation = GlyphCacheGeneration();
    ThreadGlyphs *t = MakeThreadGlyphs();
    // A draw known to use its matrix alone looks among its own glyphs only.
    const bool ownDraw = t && OwnDrawOf(*t, key.m);
    RecentGlyph *recent = t ? RecentSlotFor(*t, key, ownDraw ? OwnSlot(key) : RecentSlot(key)) : nullptr;
    if (slot)
        *slot = recent;
    if (recent && SameKey(*recent, key.font, key.code, key.m) &&
        (ownDraw ? ServesThisDraw(*t, *recent, generation) : recent->generation == generation))
        return t->owner[recent - t->recent];
    // A glyph of a draw that alone uses its matrix stays this thread's, in
    // the slots of such glyphs.
    const bool alone = recent && (ownDraw || DrawsAlone(*t, key.m));
    if (alone && !ownDraw) {
        recent = RecentSlotFor(*t, key, OwnSlot(key));
        if (slot)
            *slot = recent;
        if (SameKey(*recent, key.font, key.code, key.m) && ServesThisDraw(*t, *recent, generation))
            return t->owner[recent - t->recent];
    }
    const size_t hash = alone ? 0 : GlyphKeyHash(key);
    std::shared_ptr<const CachedGlyph> found = alone ? nullptr : FindGlyph(key, hash);
    if (!found) {
        // A glyph made while memory ran short may be wrong (the face's
        // glyph 0 for a character, say): it fails, and nothing keeps it.
        const MemoryWatch watch;
        std::shared_ptr<CachedGlyph> made = MakeGlyph(font, code, format, matrix, HintMode::Mono, true, !alone,
                                                      alone ? TakeSpare(*t, *recent) : nullptr);
        if (watch.Short()) {
            made->result = GDI_ERROR;
            made->bits.clear();
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            if (slot)
                *slot = nullptr;
            return made;
        }
        found = std::move(made);
        if (!alone)
            StoreGlyph(key, hash, found);
    }
    if (recent)
        KeepRecent(*t, *recent, key, alone ? generation ^ kAloneMark : generation, found);
    return found;
}

DWORD OutOfMemory()
{
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return GDI_ERROR;
}

// Clears the bits of a row outside columns [from, to) (column 0 is bit 7
// of the row's first byte).
void ClearOutside(uint8_t *row, unsigned bits, unsigned from, unsigned to)
{
    for (unsigned x = 0; x < bits;) {
        if (x >= from && x < to) {
            x = to;
            continue;
        }
        if ((x & 7) == 0 && (x + 8 <= from || x >= to) && x + 8 <= bits) {
            row[x >> 3] = 0;
            x += 8;
            continue;
        }
        row[x >> 3] &= uint8_t(~(0x80u >> (x & 7)));
        ++x;
    }
}

// Whether a glyph record's bitmap can be lent: kept whole, with bytes.
bool Lendable(DWORD result, bool kept)
{
    return kept && result != GDI_ERROR && result != 0;
}

// The font a DC has selected and its handle, read under the DC's lock;
// a null font where the selection is no font.
struct DCFont {
    std::shared_ptr<FontObject> font;
    HGDIOBJ handle = nullptr;
};

DCFont DCFontOf(DCObject &dc)
{
    DCFont selected;
    std::lock_guard<std::mutex> lock(dc.mutex);
    GdiObject *object = dc.font.get();
    if (object && object->kind == ObjectKind::Font) {
        selected.font = std::static_pointer_cast<FontObject>(dc.font);
        selected.handle = dc.fontHandle.load(std::memory_order_relaxed);
    }
    return selected;
}

// The thread's record of the DC it last queried and the font it draws in,
// which the next query's hit tests with two loads.
void RememberQueriedDC(ThreadGlyphs &t, HDC hdc, const std::shared_ptr<DCObject> &dc, const DCFont &selected)
{
    if (t.hdc != hdc || t.dc != dc) {
        t.dc = dc;
        t.hdc = hdc;
        t.handleWord = HandleWord(hdc);
        t.fontWord = &dc->fontHandle;
    }
    t.fontHandle = selected.handle;
    t.fontId = selected.font->instance->id;
}

// GetGlyphOutlineA past the thread's recent glyphs: the DC's font looked
// up under its lock, the glyph from the shared cache or made now. With
// Lend, as GlyphQuery. Kept out of line, so that a hit pays for none of it.
template <bool Lend>
__attribute__((noinline)) DWORD SharedGlyphQuery(HDC hdc, UINT code, UINT format, LPGLYPHMETRICS metrics, DWORD size,
                                                 LPVOID buffer, const MAT2 *matrix, const uint8_t **lent)
{
    UINT kind = format & ~UINT(GGO_GLYPH_INDEX);
    // The DC the thread last queried, while its handle still names it (as a
    // hit reads it), needs no look-up in the handle table.
    const ThreadGlyphs *known = tGlyphs;
    std::shared_ptr<DCObject> dc = known && hdc && hdc == known->hdc &&
                                           known->handleWord->load(std::memory_order_acquire) ==
                                               reinterpret_cast<uintptr_t>(hdc)
                                       ? known->dc
                                       : FindAs<DCObject>(hdc, ObjectKind::DC);
    const DCFont selected = dc ? DCFontOf(*dc) : DCFont{};
    const std::shared_ptr<FontObject> &font = selected.font;
    if (!font || !font->instance) {
        SetLastError(ERROR_INVALID_HANDLE);
        return GDI_ERROR;
    }
    const MemoryWatch watch;
    if (kind == GGO_METRICS) {
        std::shared_ptr<const CachedGlyph> g = MakeGlyph(*font->instance, code, format, *matrix, HintMode::Metrics,
                                                         false);
        if (watch.Short())
            return OutOfMemory();
        if (g->result != GDI_ERROR && metrics)
            *metrics = g->metrics;
        return g->result;
    }
    if (kind == GGO_GRAY2_BITMAP || kind == GGO_GRAY4_BITMAP || kind == GGO_GRAY8_BITMAP) {
        const DWORD result = GrayGlyph(*font->instance, code, format, kind, metrics, size, buffer, *matrix);
        return watch.Short() ? OutOfMemory() : result;
    }
    if (kind != GGO_BITMAP)
        return GDI_ERROR;

    RecentGlyph *slot = nullptr;
    std::shared_ptr<const CachedGlyph> glyph = BitmapGlyph(*font->instance, code, format, *matrix, &slot);
    if (ThreadGlyphs *t = tGlyphs) {
        // Later queries on this DC in this font find the glyph without a lock.
        RememberQueriedDC(*t, hdc, dc, selected);
        t->last = slot;
        if (Lend && slot && t->owner[slot - t->recent] == glyph && Lendable(glyph->result, Kept(*slot)))
            *lent = glyph->bits.data();
    }
    if (buffer && size && Unkept(*glyph)) {
        if (glyph->result > size ||
            !RasteriseTiles(*font->instance, code, format, *matrix, static_cast<uint8_t *>(buffer), 0, nullptr))
            return GDI_ERROR;
        if (metrics)
            *metrics = glyph->metrics;
        return glyph->result;
    }
    return Deliver(*glyph, metrics, size, buffer);
}

// GetGlyphOutlineA; with Lend, a GGO_BITMAP size query that also points
// *lent at the kept bitmap it found, held by the thread's recent table.
// (A template, so that the plain query carries no test for it.) Inlined
// into each caller, so that a hit is one call.
template <bool Lend>
__attribute__((always_inline)) inline DWORD GlyphQuery(HDC hdc, UINT code, UINT format, LPGLYPHMETRICS metrics,
                                                       DWORD size, LPVOID buffer, const MAT2 *matrix,
                                                       const uint8_t **lent)
{
    if (!matrix)
        return GDI_ERROR;
    if ((format & ~UINT(GGO_GLYPH_INDEX)) == GGO_BITMAP) {
        if (ThreadGlyphs *t = tGlyphs)
            if (const RecentGlyph *r = RecentHit(*t, hdc, KeyCode(code, format), *matrix))
                if (Kept(*r) || !(buffer && size)) {
                    if (Lend && Lendable(r->result, Kept(*r)))
                        *lent = r->bits;
                    return Deliver(*r, metrics, size, buffer);  // the record is this thread's
                }
    }
    return SharedGlyphQuery<Lend>(hdc, code, format, metrics, size, buffer, matrix, lent);
}

DWORD LentGlyphQuery(HDC hdc, UINT code, LPGLYPHMETRICS metrics, const MAT2 *matrix, const BYTE **bits)
try {
    const uint8_t *lent = nullptr;
    const DWORD result = GlyphQuery<true>(hdc, code, GGO_BITMAP, metrics, 0, nullptr, matrix, &lent);
    if (bits)
        *bits = lent;
    return result;
} catch (...) {
    if (bits)
        *bits = nullptr;
    return OutOfMemory();
}

DWORD GlyphPartQuery(HDC hdc, UINT code, LPGLYPHMETRICS metrics, const MAT2 *matrix, RECT *window, DWORD size,
                     LPVOID buffer);

}  // namespace

extern "C" ZNVGDI_API DWORD WINAPI GetGlyphOutlineA(HDC hdc, UINT code, UINT format, LPGLYPHMETRICS metrics, DWORD size,
                                                    LPVOID buffer, const MAT2 *matrix)
try {
    return GlyphQuery<false>(hdc, AnsiCode(code, format), format, metrics, size, buffer, matrix, nullptr);
} catch (...) {
    return OutOfMemory();  // allocation failed
}

extern "C" ZNVGDI_API DWORD WINAPI GetGlyphOutlineW(HDC hdc, UINT code, UINT format, LPGLYPHMETRICS metrics, DWORD size,
                                                    LPVOID buffer, const MAT2 *matrix)
try {
    return GlyphQuery<false>(hdc, WideCode(code, format), format, metrics, size, buffer, matrix, nullptr);
} catch (...) {
    return OutOfMemory();
}

extern "C" ZNVGDI_API DWORD WINAPI znvgdi_GetGlyphBitmap(HDC hdc, UINT code, LPGLYPHMETRICS metrics, const MAT2 *matrix,
                                                         const BYTE **bits)
try {
    const uint8_t *lent = nullptr;
    const DWORD result = GlyphQuery<true>(hdc, AnsiCode(code, GGO_BITMAP), GGO_BITMAP, metrics, 0, nullptr, matrix,
                                          &lent);
    if (bits)
        *bits = lent;
    return result;
} catch (...) {
    if (bits)
        *bits = nullptr;
    return OutOfMemory();
}

extern "C" ZNVGDI_API DWORD WINAPI znvgdi_GetGlyphBitmapW(HDC hdc, UINT code, LPGLYPHMETRICS metrics,
                                                          const MAT2 *matrix, const BYTE **bits)
{
    return LentGlyphQuery(hdc, WideCode(code, GGO_BITMAP), metrics, matrix, bits);
}

extern "C" ZNVGDI_API BOOL WINAPI znvgdi_GetGlyphSource(HDC hdc, ZNVGDI_GlyphSource *source)
try {
    if (!hdc || !source)
        return FALSE;
    ThreadGlyphs *t = tGlyphs;
    // The thread's record of the DC, as a query's hit reads it.
    if (t && hdc == t->hdc && t->handleWord->load(std::memory_order_acquire) == reinterpret_cast<uintptr_t>(hdc) &&
        t->fontWord->load(std::memory_order_acquire) == t->fontHandle) {
        source->font = t->fontId;
        source->generation = GlyphCacheGeneration();
        return TRUE;
    }
    std::shared_ptr<DCObject> dc = FindAs<DCObject>(hdc, ObjectKind::DC);
    if (!dc)
        return FALSE;
    const DCFont selected = DCFontOf(*dc);
    if (!selected.font || !selected.font->instance)
        return FALSE;
    if (t)  // the next query on this DC in this font finds its record as well
        RememberQueriedDC(*t, hdc, dc, selected);
    source->font = selected.font->instance->id;
    source->generation = GlyphCacheGeneration();
    return TRUE;
} catch (...) {
    return FALSE;
}

extern "C" ZNVGDI_API void znvgdi_BeginGlyphDraw(void)
{
    if (ThreadGlyphs *t = tGlyphs) {
        t->inDraw = true;
        ++t->draw;
    }
}

extern "C" ZNVGDI_API void znvgdi_EndGlyphDraw(void)
{
    if (ThreadGlyphs *t = tGlyphs)
        t->inDraw = false;
}

extern "C" ZNVGDI_API DWORD WINAPI znvgdi_GetGlyphBitmapPart(HDC hdc, UINT code, LPGLYPHMETRICS metrics,
                                                             const MAT2 *matrix, RECT *window, DWORD size,
                                                             LPVOID buffer)
{
    return GlyphPartQuery(hdc, AnsiCode(code, GGO_BITMAP), metrics, matrix, window, size, buffer);
}

extern "C" ZNVGDI_API DWORD WINAPI znvgdi_GetGlyphBitmapPartW(HDC hdc, UINT code, LPGLYPHMETRICS metrics,
                                                              const MAT2 *matrix, RECT *window, DWORD size,
                                                              LPVOID buffer)
{
    return GlyphPartQuery(hdc, WideCode(code, GGO_BITMAP), metrics, matrix, window, size, buffer);
}

namespace {

DWORD GlyphPartQuery(HDC hdc, UINT code, LPGLYPHMETRICS metrics, const MAT2 *matrix, RECT *window, DWORD size,
                     LPVOID buffer)
try {
    if (!matrix || !window)
        return GDI_ERROR;
    std::shared_ptr<FontObject> font = SelectedFont(hdc);
    if (!font || !font->instance) {
        SetLastError(ERROR_INVALID_HANDLE);
        return GDI_ERROR;
    }
    FontInstance &instance = *font->instance;
    std::shared_ptr<const CachedGlyph> glyph = BitmapGlyph(instance, code, GGO_BITMAP, *matrix);
    if (glyph->result == GDI_ERROR)
        return GDI_ERROR;
    const LONG width = LONG(glyph->metrics.gmBlackBoxX), height = LONG(glyph->metrics.gmBlackBoxY);
    const LONG paddedWidth = (width + 31) / 32 * 32;
    if (!glyph->result || !Unkept(*glyph)) {
        // Kept bitmaps are whole already: all of it is the part.
        *window = RECT{0, 0, glyph->result ? paddedWidth : 0, glyph->result ? height : 0};
        return Deliver(*glyph, metrics, size, buffer);
    }
    RECT asked{std::max<LONG>(window->left, 0), std::max<LONG>(window->top, 0), std::min<LONG>(window->right, width),
               std::min<LONG>(window->bottom, height)};
    if (asked.left >= asked.right || asked.top >= asked.bottom) {
        *window = RECT{0, 0, 0, 0};
        if (metrics)
            *metrics = glyph->metrics;
        return 0;
    }
    // Whole tiles around the asked part: their pixels are those of the
    // whole bitmap (see RasteriseGlyphTiles).
    RECT part{asked.left / kTileColumns * kTileColumns, asked.top / kTileRows * kTileRows,
              std::min<LONG>((asked.right + kTileColumns - 1) / kTileColumns * kTileColumns, paddedWidth),
              std::min<LONG>((asked.bottom + kTileRows - 1) / kTileRows * kTileRows, height)};
    const DWORD pitch = DWORD(part.right - part.left) / 8;
    const DWORD needed = pitch * DWORD(part.bottom - part.top);
    *window = part;
    if (!buffer || !size) {
        if (metrics)
            *metrics = glyph->metrics;
        return needed;
    }
    if (size < needed)
        return GDI_ERROR;
    uint8_t *bits = static_cast<uint8_t *>(buffer);
    if (!RasteriseTiles(instance, code, GGO_BITMAP, *matrix, bits, pitch, &part))
        return GDI_ERROR;
    const unsigned partBits = unsigned(part.right - part.left);
    for (LONG y = part.top; y < part.bottom; ++y) {
        uint8_t *row = bits + size_t(y - part.top) * pitch;
        if (y < asked.top || y >= asked.bottom)
            std::memset(row, 0, pitch);
        else
            ClearOutside(row, partBits, unsigned(asked.left - part.left), unsigned(asked.right - part.left));
    }
    if (metrics)
        *metrics = glyph->metrics;
    return needed;
} catch (...) {
    return OutOfMemory();
}

}  // namespace
