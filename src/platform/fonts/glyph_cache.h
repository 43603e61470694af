// glyph_cache.h - rasterised glyphs shared by every DC and thread, keyed
// by realised font, character code and matrix, bounded in bytes; the
// oldest glyph goes first when a new one does not fit.
#ifndef ZNVGDI_GLYPH_CACHE_H
#define ZNVGDI_GLYPH_CACHE_H

#include <znvgdi.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace znvgdi {

struct GlyphKey {
    uint64_t font = 0;  // FontInstance id
    uint32_t code = 0;  // the code as GetGlyphOutlineA got it
    int32_t m[4] = {};  // the MAT2 as 16.16 values
    bool operator==(const GlyphKey &o) const
    {
        return font == o.font && code == o.code && m[0] == o.m[0] && m[1] == o.m[1] && m[2] == o.m[2] && m[3] == o.m[3];
    }
};

struct CachedGlyph {
    DWORD result = 0;  // what the size query returns (GDI_ERROR on failure)
    GLYPHMETRICS metrics{};
    std::vector<uint8_t> bits;  // the bitmap, rows top first
};

// The key's hash, made once for a look-up and the store that may follow.
size_t GlyphKeyHash(const GlyphKey &key);
// The cached glyph, or null; `hash` is GlyphKeyHash(key).
std::shared_ptr<const CachedGlyph> FindGlyph(const GlyphKey &key, size_t hash);
// Adds a glyph (evicting the oldest ones beyond the bound).
void StoreGlyph(const GlyphKey &key, size_t hash, std::shared_ptr<const CachedGlyph> glyph);

void CountRasterised();
// Drops every glyph (the bound stays).
void EmptyGlyphCache();
// Changes whenever the cache is emptied, so that copies held elsewhere expire.
// Inline: every cached glyph query reads it.
extern std::atomic<uint32_t> gGlyphCacheGeneration;
inline uint32_t GlyphCacheGeneration()
{
    return gGlyphCacheGeneration.load(std::memory_order_acquire);
}

}  // namespace znvgdi

#endif  // ZNVGDI_GLYPH_CACHE_H
