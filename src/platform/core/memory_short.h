// memory_short.h - a per-thread count of refused allocations, so that the
// caches of znvgdi keep nothing made while memory ran short.
#ifndef ZNVGDI_MEMORY_SHORT_H
#define ZNVGDI_MEMORY_SHORT_H

#include <cstdint>

namespace znvgdi {

// Counted by SetLastError(ERROR_NOT_ENOUGH_MEMORY), which every call that
// meets a refused allocation reports, and by the allocator FreeType uses.
void NoteMemoryShort();
uint32_t MemoryShortCount();

// Watches one piece of work on this thread: Short() tells whether memory
// ran short in it, so that a failure it ended with is not taken for a
// property of the font or the file and kept.
struct MemoryWatch {
    uint32_t start = MemoryShortCount();
    bool Short() const { return MemoryShortCount() != start; }
};

}  // namespace znvgdi

#endif  // ZNVGDI_MEMORY_SHORT_H
