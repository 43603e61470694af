// A FreeType allocator that zeroes what it hands out. Debian's FreeType
// 2.12.1 leaves the cache manager's weight counter unset; without zeroed
// memory its cache flushes at every lookup and caches nothing.
#pragma once

#include <cstdlib>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYSTEM_H

namespace zeroing_memory {

inline void *Alloc(FT_Memory, long size)
{
    return std::calloc(1, size_t(size));
}
inline void Free(FT_Memory, void *block)
{
    std::free(block);
}
inline void *Realloc(FT_Memory, long current, long size, void *block)
{
    void *p = std::realloc(block, size_t(size));
    if (p && size > current)
        std::memset(static_cast<char *>(p) + current, 0, size_t(size - current));
    return p;
}

}  // namespace zeroing_memory

// For FT_New_Library; FreeType only reads it.
inline FT_MemoryRec_ zeroing = {nullptr, zeroing_memory::Alloc, zeroing_memory::Free, zeroing_memory::Realloc};
