// glyph_cache.cpp - the bounded glyph bitmap cache, split into shards so
// that threads drawing different glyphs rarely wait for each other.
#include "glyph_cache.h"
#include "font_engine_state.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace znvgdi {
namespace {

// The cache is the font engine state's (font_engine_state.h); these name
// its parts.
Shard (&gShards)[kShards] = gFontEngine.glyphCache.shards;
std::atomic<size_t> &gCapacity = gFontEngine.glyphCache.capacity;
std::atomic<uint64_t> &gRasterised = gFontEngine.glyphCache.rasterised;
std::atomic<uint64_t> &gEvicted = gFontEngine.glyphCache.evicted;

// What the heap takes for a block of n bytes: glibc adds its size word and
// rounds up to two pointers, with a floor of four.
constexpr size_t HeapBlock(size_t n)
{
    return n + sizeof(void *) <= 4 * sizeof(void *)
               ? 4 * sizeof(void *)
               : (n + sizeof(void *) + 2 * sizeof(void *) - 1) & ~(2 * sizeof(void *) - 1);
}

// The heap an entry really holds: its map node (next pointer, key with its
// hash, record pointer), its bucket, its queue slot, the record with its
// shared count (one block, from make_shared) and the bitmap's block. The
// bitmap has exactly result bytes (resized once, never grown).
constexpr size_t kEntryOverhead =
    HeapBlock(sizeof(void *) + sizeof(HashedKey) + sizeof(std::shared_ptr<const CachedGlyph>)) + sizeof(void *) +
    sizeof(HashedKey) + HeapBlock(sizeof(CachedGlyph) + 2 * sizeof(void *));

size_t Weight(const CachedGlyph &g) { return kEntryOverhead + (g.bits.empty() ? 0 : HeapBlock(g.bits.capacity())); }

// The shard from the hash's top four bits (of a 32-bit size_t too, where a
// fixed shift by 60 put every glyph in shard 0); the table uses all bits.
Shard &ShardOf(size_t hash) { return gShards[(hash >> (sizeof(size_t) * 8 - 4)) % kShards]; }

}  // namespace

std::atomic<uint32_t> gGlyphCacheGeneration{0};

size_t GlyphKeyHash(const GlyphKey &key) { return KeyHash()(key); }

std::shared_ptr<const CachedGlyph> FindGlyph(const GlyphKey &key, size_t hash)
{
    Shard &shard = ShardOf(hash);
    std::lock_guard<std::mutex> lock(shard.mutex);
    auto it = shard.glyphs.find(HashedKey{key, hash});
    if (it == shard.glyphs.end()) {
        shard.misses++;
        return nullptr;
    }
    shard.hits++;
    return it->second;
}

void StoreGlyph(const GlyphKey &key, size_t hash, std::shared_ptr<const CachedGlyph> glyph)
{
    size_t weight = Weight(*glyph);
    size_t limit = gCapacity.load(std::memory_order_relaxed) / kShards;
    if (weight > limit)
        return;  // larger than a shard's share: never kept
    Shard &shard = ShardOf(hash);
    const HashedKey hashed{key, hash};
    std::lock_guard<std::mutex> lock(shard.mutex);
    auto inserted = shard.glyphs.emplace(hashed, std::move(glyph));
    if (!inserted.second)
        return;  // another thread got there first
    shard.order.push_back(hashed);
    shard.bytes += weight;
    while (shard.bytes > limit && !shard.order.empty()) {
        auto old = shard.glyphs.find(shard.order.front());
        shard.order.pop_front();
        if (old == shard.glyphs.end())
            continue;
        shard.bytes -= Weight(*old->second);
        shard.glyphs.erase(old);
        gEvicted.fetch_add(1, std::memory_order_relaxed);
    }
}

void CountRasterised() { gRasterised.fetch_add(1, std::memory_order_relaxed); }

void EmptyGlyphCache()
{
    gGlyphCacheGeneration.fetch_add(1, std::memory_order_acq_rel);
    for (Shard &shard : gShards) {
        std::lock_guard<std::mutex> lock(shard.mutex);
        shard.glyphs.clear();
        shard.order.clear();
        shard.bytes = 0;
    }
}

}  // namespace znvgdi
