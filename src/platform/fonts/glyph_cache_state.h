// glyph_cache_state.h - the storage of the glyph cache (glyph_cache.cpp).
#ifndef ZNVGDI_GLYPH_CACHE_STATE_H
#define ZNVGDI_GLYPH_CACHE_STATE_H

#include "glyph_cache.h"
#include "glyph_table.h"

#include <pthread.h>

#include <atomic>
#include <mutex>

namespace znvgdi {

// Holds the glyph cache's shards, each with its own lock, table and byte count, beside atomic
// totals shared by them all, and the key hash that picks a shard and a table slot.
constexpr size_t kShards = 16;
constexpr size_t kDefaultCapacity = 4u << 20;

struct KeyHash {
    static uint64_t Mix(uint64_t h)
    {
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        return h ^ (h >> 33);
    }
    size_t operator()(const GlyphKey &k) const
    {
        uint64_t h = Mix(k.font ^ (uint64_t(k.code) << 40));
        // The uint32_t casts keep a negative value from sign-extending over its neighbour's half:
        // -1 fills only the low 32 bits.
        h = Mix(h ^ (uint64_t(uint32_t(k.m[0])) | uint64_t(uint32_t(k.m[1])) << 32));
        h = Mix(h ^ (uint64_t(uint32_t(k.m[2])) | uint64_t(uint32_t(k.m[3])) << 32));
        return size_t(h);
    }
};

struct Shard {
    std::mutex mutex;
    FifoTable<GlyphKey, std::shared_ptr<const CachedGlyph>> glyphs;
    // Sum of the weights of the glyphs in the table; changes with it, under the mutex.
    size_t bytes = 0;
    uint64_t hits = 0, misses = 0;  // counted here, under the shard's lock
};

// Frees a thread's recent-glyph table when the thread ends
// (glyph_outline.cpp).
void FreeThreadGlyphs(void *table);
// Frees the calling thread's table now (the test hooks); the next query
// makes a new one.
void DropThreadGlyphs();

// The key under which each drawing thread's recent-glyph table is freed at
// its exit. Made with the engine: a thread_local object with a destructor
// would register that destructor at the thread's first draw, and glibc
// aborts the process when that registration finds no memory.
struct ThreadGlyphsKey {
    pthread_key_t key{};
    bool made = false;  // without it threads keep no table and draw all the same
    ThreadGlyphsKey() { made = pthread_key_create(&key, FreeThreadGlyphs) == 0; }
};

struct GlyphCacheState {
    ThreadGlyphsKey threadGlyphs;
    Shard shards[kShards];
    std::atomic<size_t> capacity{kDefaultCapacity};
    std::atomic<uint64_t> rasterised{0}, evicted{0};
};

}  // namespace znvgdi

#endif  // ZNVGDI_GLYPH_CACHE_STATE_H
