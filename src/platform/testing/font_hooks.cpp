// font_hooks.cpp - the font engine's test hooks (znvgdi_testing.h), built
// only into the test library, never into the one hosts load.
#include <znvgdi_testing.h>

#include "font_engine_state.h"

#include <mutex>

using namespace znvgdi;

extern "C" ZNVGDI_API void znvgdi_ReloadFonts(void)
{
    Engine().Reset();
}

extern "C" ZNVGDI_API void znvgdi_DropFontCaches(void)
{
    EmptyGlyphCache();
    DropThreadGlyphs();
    std::shared_ptr<FontInstance> kept[kKeptReleased];
    {
        InstanceCache &cache = Engine().instances;
        std::lock_guard<std::mutex> lock(cache.mutex);
        for (size_t i = 0; i < kKeptReleased; i++)
            kept[i].swap(cache.kept[i]);
        // Entries of instances gone: the map's nodes go too.
        for (auto it = cache.instances.begin(); it != cache.instances.end();)
            it = it->second.expired() ? cache.instances.erase(it) : std::next(it);
    }
    // `kept` goes here, outside the cache's lock: an instance closes its
    // face under the library's lock.
}

extern "C" ZNVGDI_API void znvgdi_GetGlyphCacheStats(ZNVGDI_GlyphCacheStats *stats)
{
    if (!stats)
        return;
    *stats = ZNVGDI_GlyphCacheStats{};
    GlyphCacheState &cache = Engine().glyphCache;
    for (Shard &shard : cache.shards) {
        std::lock_guard<std::mutex> lock(shard.mutex);
        stats->bytes += shard.bytes;
        stats->glyphs += shard.glyphs.Size();
        stats->hits += shard.hits;
        stats->misses += shard.misses;
    }
    stats->capacity = cache.capacity.load();
    stats->rasterised = cache.rasterised.load();
    stats->evicted = cache.evicted.load();
}

extern "C" ZNVGDI_API void znvgdi_SetGlyphCacheCapacity(size_t bytes)
{
    Engine().glyphCache.capacity.store(bytes ? bytes : kDefaultCapacity);
    EmptyGlyphCache();
}

extern "C" ZNVGDI_API void znvgdi_SetFontFileBudget(size_t bytes)
{
    InstanceCache &cache = Engine().instances;
    cache.fileBudget.store(bytes ? bytes : kDefaultFileBudget, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(cache.filesMutex.value);
    LetGoOfFiles(nullptr);
}

extern "C" ZNVGDI_API size_t znvgdi_GetOpenFontFileBytes(void)
{
    InstanceCache &cache = Engine().instances;
    std::lock_guard<std::mutex> lock(cache.filesMutex.value);
    return DistinctFileBytes(cache.files.value);
}
