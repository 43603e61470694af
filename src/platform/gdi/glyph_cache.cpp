// glyph_cache.cpp - the bounded glyph bitmap cache, split into shards so
// that threads drawing different glyphs rarely wait for each other.
#include "glyph_cache.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace znvgdi {
namespace {

// Each shard gets an equal part of the capacity: by default 4 MiB / 16 = 262144 bytes.
constexpr size_t kShards = 16;
constexpr size_t kDefaultCapacity = 4u << 20;
// Charging this for each entry bounds glyphs with no bits too: a default shard holds at most
// 262144 / 96 = 2730 of them.
constexpr size_t kEntryOverhead = 96;  // map node, queue slot and record, roughly

struct KeyHash {
    size_t operator()(const GlyphKey &k) const
    {
        uint64_t h = k.font * 0x9E3779B97F4A7C15ull ^ k.code;
        for (int32_t v : k.m)
            h = (h ^ uint32_t(v)) * 0x100000001B3ull;
        // The shard is chosen by the hash modulo 16, its low four bits, so higher bits are folded
        // down into them.
        return size_t(h ^ (h >> 29));
    }
};

// The mutex guards all the other fields. bytes has to stay equal to the summed Weight of glyphs,
// and each stored key is queued once in order.
struct Shard {
    std::mutex mutex;
    std::unordered_map<GlyphKey, std::shared_ptr<const CachedGlyph>, KeyHash> glyphs;
    std::deque<GlyphKey> order;  // oldest first
    size_t bytes = 0;
    uint64_t hits = 0, misses = 0;  // counted here, under the shard's lock
};

Shard gShards[kShards];
std::atomic<size_t> gCapacity{kDefaultCapacity};
// Raised when the cache is emptied. GetGlyphOutlineA compares it with the number kept beside each
// thread's recent glyphs, so older ones stop matching.
std::atomic<uint32_t> gGeneration{0};
std::atomic<uint64_t> gRasterised{0}, gEvicted{0};

size_t Weight(const CachedGlyph &g) { return g.bits.size() + kEntryOverhead; }

Shard &ShardOf(const GlyphKey &key) { return gShards[KeyHash()(key) % kShards]; }

}  // namespace

std::shared_ptr<const CachedGlyph> FindGlyph(const GlyphKey &key)
{
    Shard &shard = ShardOf(key);
    std::lock_guard<std::mutex> lock(shard.mutex);
    auto it = shard.glyphs.find(key);
    if (it == shard.glyphs.end()) {
        shard.misses++;
        return nullptr;
    }
    shard.hits++;
    // The shared pointer keeps the glyph alive if it is evicted after the lock is released. A hit
    // doesn't move the key, so eviction follows age and not use.
    return it->second;
}

// The glyph must not be null, as it is weighed before anything else.
void StoreGlyph(const GlyphKey &key, std::shared_ptr<const CachedGlyph> glyph)
{
    size_t weight = Weight(*glyph);
    size_t limit = gCapacity.load(std::memory_order_relaxed) / kShards;
    if (weight > limit)
        return;  // larger than a shard's share: never kept
    Shard &shard = ShardOf(key);
    std::lock_guard<std::mutex> lock(shard.mutex);
    auto inserted = shard.glyphs.emplace(key, glyph);
    if (!inserted.second)
        return;  // another thread got there first
    shard.order.push_back(key);
    shard.bytes += weight;
    // Evicts from the oldest end. The new glyph is last and fits the limit by itself, so the loop
    // stops before reaching it.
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
uint32_t GlyphCacheGeneration() { return gGeneration.load(std::memory_order_acquire); }

// Shards are locked one after another, so the totals can mix moments while other threads draw.
GlyphCacheStats GlyphCacheStatistics()
{
    GlyphCacheStats s;
    for (Shard &shard : gShards) {
        std::lock_guard<std::mutex> lock(shard.mutex);
        s.bytes += shard.bytes;
        s.glyphs += shard.glyphs.size();
        s.hits += shard.hits;
        s.misses += shard.misses;
    }
    s.capacity = gCapacity.load();
    s.rasterised = gRasterised.load();
    s.evicted = gEvicted.load();
    return s;
}

// Zero restores the default. Every shard is emptied, but hit and miss counts are kept and nothing
// is counted as evicted.
void SetGlyphCacheCapacity(size_t bytes)
{
    gCapacity.store(bytes ? bytes : kDefaultCapacity);
    gGeneration.fetch_add(1, std::memory_order_acq_rel);
    for (Shard &shard : gShards) {
        std::lock_guard<std::mutex> lock(shard.mutex);
        shard.glyphs.clear();
        shard.order.clear();
        shard.bytes = 0;
    }
}

}  // namespace znvgdi
