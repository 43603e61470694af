// objects.cpp - the handle table.
//
// A handle's value packs kind (bits 0-3, never 0, so a handle is never
// null), slot (bits 4-19) and the slot's generation (the bits above). A
// lookup decodes the slot, takes that slot's own spin lock, compares the
// whole value and copies the shared_ptr: no table-wide lock is on the
// lookup path, so threads working on different objects never meet, and a
// handle whose object was removed (or whose slot was reused) misses.
#include "objects_p.h"
#include "core_state.h"

#include <atomic>
#include <thread>

namespace znvgdi {
namespace {

constexpr uintptr_t kKindMask = (uintptr_t(1) << kKindBits) - 1;
constexpr unsigned kGenerationShift = kKindBits + kSlotBits;
constexpr uintptr_t kGenerationMask = ~uintptr_t(0) >> kGenerationShift;
// A freed slot waits until this many others are free before it is used
// again, so a generation (12 bits on 32-bit systems) wraps only after
// millions of deletions, not after 4096 of one slot.
constexpr size_t kQuarantine = 1024;

class SlotLock {
public:
    explicit SlotLock(Slot &slot) : slot_(slot)
    {
        for (unsigned spins = 0; slot_.locked.exchange(true, std::memory_order_acquire); ++spins) {
            if (spins > 64)
                std::this_thread::yield();
        }
    }
    ~SlotLock() { slot_.locked.store(false, std::memory_order_release); }
    SlotLock(const SlotLock &) = delete;
    SlotLock &operator=(const SlotLock &) = delete;

private:
    Slot &slot_;
};

// The handle table is the core state's (core_state.h); these name its parts.
std::atomic<Slot *> (&HandleChunks())[kChunkCount]
{
    return Core().handles.chunks;
}
std::mutex &AllocMutex()
{
    return Core().handles.allocMutex;
}
FreeSlotRing &FreeSlots()
{
    return Core().handles.freeSlots;
}
uint32_t &UsedSlots()
{
    return Core().handles.usedSlots;
}

Slot *SlotAt(uint32_t index)
{
    Slot *chunk = HandleChunks()[index / kChunkSlots].load(std::memory_order_acquire);
    return chunk ? &chunk[index % kChunkSlots] : nullptr;
}

uint32_t SlotOfHandle(uintptr_t value)
{
    return uint32_t(value >> kKindBits) & (kSlotCount - 1);
}

}  // namespace

HGDIOBJ AddObject(std::shared_ptr<GdiObject> object)
{
    if (!object || object->kind == ObjectKind::None)
        return nullptr;
    uint32_t index;
    Slot *slot;
    {
        std::lock_guard<std::mutex> guard(AllocMutex());
        if (FreeSlots().size() > kQuarantine || (!FreeSlots().empty() && UsedSlots() == kSlotCount)) {
            index = FreeSlots().front();
            FreeSlots().pop_front();
        } else if (UsedSlots() < kSlotCount) {
            index = UsedSlots();
            std::atomic<Slot *> &chunk = HandleChunks()[index / kChunkSlots];
            if (!chunk.load(std::memory_order_relaxed)) {
                Slot *fresh = new (std::nothrow) Slot[kChunkSlots];
                if (!fresh) {
                    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                    return nullptr;
                }
                chunk.store(fresh, std::memory_order_release);
            }
            ++UsedSlots();
        } else {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        slot = SlotAt(index);
    }
    SlotLock lock(*slot);
    uintptr_t value = uintptr_t(object->kind) | (uintptr_t(index) << kKindBits) |
                      ((slot->generation & kGenerationMask) << kGenerationShift);
    slot->object = std::move(object);
    slot->handle.store(value, std::memory_order_release);
    return reinterpret_cast<HGDIOBJ>(value);
}

namespace {

// The live object of a handle as a T (the caller vouches for the kind),
// with a single reference taken under the slot's lock. `kind` None takes
// any kind; a live object of another kind sets *wrongKind.
template <class T>
std::shared_ptr<T> Lookup(HGDIOBJ handle, ObjectKind kind, bool *wrongKind)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    if (KindOfHandle(handle) == ObjectKind::None)
        return nullptr;
    Slot *slot = SlotAt(SlotOfHandle(value));
    if (!slot)
        return nullptr;
    SlotLock lock(*slot);
    if (slot->handle.load(std::memory_order_relaxed) != value)
        return nullptr;
    if (kind != ObjectKind::None && slot->object->kind != kind) {
        *wrongKind = true;
        return nullptr;
    }
    return std::shared_ptr<T>(slot->object, static_cast<T *>(slot->object.get()));
}

}  // namespace

std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle)
{
    bool wrongKind = false;
    return Lookup<GdiObject>(handle, ObjectKind::None, &wrongKind);
}

std::shared_ptr<DCObject> FindDC(HDC hdc, bool quietUnlessWrongKind)
{
    bool wrongKind = false;
    std::shared_ptr<DCObject> dc = Lookup<DCObject>(hdc, ObjectKind::DC, &wrongKind);
    if (!dc && (wrongKind || !quietUnlessWrongKind))
        SetLastError(ERROR_INVALID_HANDLE);
    return dc;
}

bool RemoveObject(HGDIOBJ handle)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    if (KindOfHandle(handle) == ObjectKind::None)
        return false;
    uint32_t index = SlotOfHandle(value);
    Slot *slot = SlotAt(index);
    if (!slot)
        return false;
    std::shared_ptr<GdiObject> released;  // dies after the locks are gone
    {
        std::lock_guard<std::mutex> guard(AllocMutex());
        {
            SlotLock lock(*slot);
            if (slot->handle.load(std::memory_order_relaxed) != value)
                return false;
            slot->handle.store(0, std::memory_order_release);
            ++slot->generation;
            released = std::move(slot->object);
        }
        FreeSlots().push_back(index);
    }
    return true;
}

const std::atomic<uintptr_t> *HandleWord(HGDIOBJ handle)
{
    if (KindOfHandle(handle) == ObjectKind::None)
        return nullptr;
    Slot *slot = SlotAt(SlotOfHandle(reinterpret_cast<uintptr_t>(handle)));
    return slot ? &slot->handle : nullptr;
}

ObjectKind KindOfHandle(HGDIOBJ handle)
{
    uintptr_t kind = reinterpret_cast<uintptr_t>(handle) & kKindMask;
    if (kind == 0 || kind > uintptr_t(ObjectKind::Palette))
        return ObjectKind::None;
    return ObjectKind(kind);
}

}  // namespace znvgdi
