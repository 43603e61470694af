// font_hooks.cpp - the font engine's test hooks (znvgdi_testing.h), built
// only into the test library, never into the one hosts load.
#include <znvgdi_testing.h>

#include "font_face.h"
#include "glyph_cache.h"

using namespace znvgdi;

extern "C" ZNVGDI_API void znvgdi_ReloadFonts(void)
{
    ReloadCatalog();
    SetGlyphCacheCapacity(GlyphCacheStatistics().capacity);
}

extern "C" ZNVGDI_API void znvgdi_GetGlyphCacheStats(ZNVGDI_GlyphCacheStats *stats)
{
    if (!stats)
        return;
    GlyphCacheStats s = GlyphCacheStatistics();
    stats->bytes = s.bytes;
    stats->capacity = s.capacity;
    stats->glyphs = s.glyphs;
    stats->hits = s.hits;
    stats->misses = s.misses;
    stats->rasterised = s.rasterised;
    stats->evicted = s.evicted;
}

extern "C" ZNVGDI_API void znvgdi_SetGlyphCacheCapacity(size_t bytes)
{
    SetGlyphCacheCapacity(bytes);
}
