// glyph_cache.cpp - the bounded glyph bitmap cache, split into shards so
// that threads drawing different glyphs rarely wait for each other. Each
// shard's table keeps its glyphs in the order they came, the oldest going
// first; its index makes the look-up that misses, as every glyph of turning
// text does, a probe of a few adjacent slots.
#include "glyph_cache.h"
#include "font_engine_state.h"

#include <atomic>
#include <mutex>

namespace znvgdi {
namespace {

// The cache is the font engine state's (font_engine_state.h); these name
// its parts.
Shard (&CacheShards())[kShards]
{
    return Engine().glyphCache.shards;
}
std::atomic<size_t> &CacheCapacity()
{
    return Engine().glyphCache.capacity;
}
std::atomic<uint64_t> &CacheRasterised()
{
    return Engine().glyphCache.rasterised;
}
std::atomic<uint64_t> &CacheEvicted()
{
    return Engine().glyphCache.evicted;
}

// What the heap takes for a block of n bytes: glibc adds its size word and
// rounds up to two pointers, with a floor of four.
constexpr size_t HeapBlock(size_t n)
{
    return n + sizeof(void *) <= 4 * sizeof(void *)
               ? 4 * sizeof(void *)
               : (n + sizeof(void *) + 2 * sizeof(void *) - 1) & ~(2 * sizeof(void *) - 1);
}

// The heap an entry really holds: its share of the shard's table, the
// record with its shared count (one block, from make_shared) and the
// bitmap's block.
// The bitmap has exactly result bytes (resized once, never grown).
constexpr size_t kEntryOverhead = decltype(Shard::glyphs)::kEntryBytes +
                                  HeapBlock(sizeof(CachedGlyph) + 2 * sizeof(void *));

size_t Weight(const CachedGlyph &g)
{
    return kEntryOverhead + (g.bits.empty() ? 0 : HeapBlock(g.bits.capacity()));
}

// The shard from the hash's top four bits (of a 32-bit size_t too, where a
// fixed shift by 60 put every glyph in shard 0); the table uses all bits.
Shard &ShardOf(size_t hash)
{
    return CacheShards()[(hash >> (sizeof(size_t) * 8 - 4)) % kShards];
}

}  // namespace

std::atomic<uint32_t> gGlyphCacheGeneration{0};

size_t GlyphKeyHash(const GlyphKey &key)
{
    return KeyHash()(key);
}

std::shared_ptr<const CachedGlyph> FindGlyph(const GlyphKey &key, size_t hash)
{
    Shard &shard = ShardOf(hash);
    std::lock_guard<std::mutex> lock(shard.mutex);
    const auto *entry = shard.glyphs.Find(key, hash);
    if (!entry) {
        shard.misses++;
        return nullptr;
    }
    shard.hits++;
    return entry->value;
}

void StoreGlyph(const GlyphKey &key, size_t hash, std::shared_ptr<const CachedGlyph> glyph)
{
    size_t weight = Weight(*glyph);
    size_t limit = CacheCapacity().load(std::memory_order_relaxed) / kShards;
    if (weight > limit)
        return;  // larger than a shard's share: never kept
    Shard &shard = ShardOf(hash);
    std::lock_guard<std::mutex> lock(shard.mutex);
    if (shard.glyphs.Find(key, hash))
        return;  // another thread got there first
    shard.glyphs.Add(key, hash, std::move(glyph), weight);
    shard.bytes += weight;
    while (shard.bytes > limit && shard.glyphs.Size() > 0) {
        shard.bytes -= shard.glyphs.RemoveOldest();
        CacheEvicted().fetch_add(1, std::memory_order_relaxed);
    }
}

void CountRasterised()
{
    CacheRasterised().fetch_add(1, std::memory_order_relaxed);
}

void EmptyGlyphCache()
{
    gGlyphCacheGeneration.fetch_add(1, std::memory_order_acq_rel);
    for (Shard &shard : CacheShards()) {
        std::lock_guard<std::mutex> lock(shard.mutex);
        shard.glyphs.Clear();
        shard.bytes = 0;
    }
}

}  // namespace znvgdi
