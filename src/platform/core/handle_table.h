// handle_table.h - the table of slots behind GDI handles (objects.cpp).
#ifndef ZNVGDI_HANDLE_TABLE_H
#define ZNVGDI_HANDLE_TABLE_H

#include "objects.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace znvgdi {

constexpr unsigned kKindBits = 4;
constexpr unsigned kSlotBits = 16;
constexpr uint32_t kSlotCount = uint32_t(1) << kSlotBits;
constexpr uint32_t kChunkSlots = 256;
constexpr uint32_t kChunkCount = kSlotCount / kChunkSlots;

// One cache line each, so that threads working on neighbouring handles
// do not share a line.
struct alignas(64) Slot {
    std::atomic<bool> locked{false};
    std::atomic<uintptr_t> handle{0};  // the live handle's value, 0 when free;
                                       // written under the lock, read without it by HandleWord's callers
    uintptr_t generation = 1;          // of the next handle given out here
    std::shared_ptr<GdiObject> object;
};

// The freed slots, oldest first, in a ring as long as the table: no
// allocation when a handle is freed or reused, so that neither can fail
// and a run of creations and deletions gives back all it took.
struct FreeSlotRing {
    uint32_t slots[kSlotCount] = {};
    uint32_t head = 0, count = 0;
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    uint32_t front() const { return slots[head]; }
    void pop_front()
    {
        head = (head + 1) % kSlotCount;
        --count;
    }
    void push_back(uint32_t index)  // never more than kSlotCount: each slot once
    {
        slots[(head + count) % kSlotCount] = index;
        ++count;
    }
};

struct HandleTable {
    // Chunks are made on demand and never freed, so a lookup may read a
    // chunk pointer without a lock.
    std::atomic<Slot *> chunks[kChunkCount] = {};
    // Guards allocation: the free list and the count of slots ever used.
    std::mutex allocMutex;
    FreeSlotRing freeSlots;  // oldest freed first
    uint32_t usedSlots = 0;
};

}  // namespace znvgdi

#endif  // ZNVGDI_HANDLE_TABLE_H
