// One catalog per font set: the last list built is kept, with the font set
// it was built from, and handed to each new context while that font set
// stands. A list is never changed once built, and goes with the last
// context that holds it.
//
// The list depends on what the enumeration reports (the platform's font
// set) and on the ANSI code page (the order of scripts); the lowering of
// style names is the C runtime's. Over our own platform the font set has a
// generation number and the runtime lowers ASCII only, so the two numbers
// name the list. The Windows platform tells no such number: every context
// there builds its own list.
#include <stdlib.h>

#include <atomic>
#include <new>

#include "fonts/catalog.h"
#include "platform/fast_paths.h"

struct SharedCatalog {
    std::atomic<long> holders;  // contexts, and the slot of the last built
    uint64_t generation;
    UINT codePage;
    FontEntry *fonts;
};

namespace {

// The last list built, and its lock: a flag held for a few instructions.
SharedCatalog *gLast = nullptr;
std::atomic_flag gLastLock = ATOMIC_FLAG_INIT;

void Lock()
{
    while (gLastLock.test_and_set(std::memory_order_acquire)) {
    }
}

void Unlock()
{
    gLastLock.clear(std::memory_order_release);
}

void Drop(SharedCatalog *shared)
{
    if (shared && shared->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        ReleaseCatalog(shared->fonts);
        free(shared);
    }
}

}  // namespace

FontEntry *BuildCatalog(SharedCatalog **sharedOut, bool *cutByMemory)
{
    *sharedOut = nullptr;
    *cutByMemory = false;
    // Read before the enumeration: a font set changed during it leaves a
    // number that the next context finds stale.
    const uint64_t generation = FontSetGeneration();
    const UINT codePage = GetACP();
    if (generation != 0) {
        Lock();
        SharedCatalog *last = gLast;
        if (last && last->generation == generation && last->codePage == codePage) {
            last->holders.fetch_add(1, std::memory_order_relaxed);
            Unlock();
            *sharedOut = last;
            return last->fonts;
        }
        Unlock();
    }
    FontList list;
    // The platform tells of memory running out through the last error only.
    const DWORD before = GetLastError();
    SetLastError(ERROR_SUCCESS);
    const bool whole = EnumerateCatalog(&list);
    if (list.lost > 0 || GetLastError() == ERROR_NOT_ENOUGH_MEMORY) {
        ReleaseCatalog(list.first);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        *cutByMemory = true;
        return nullptr;
    }
    SetLastError(before);
    // A list cut short by a failure stays the context's own.
    if (generation == 0 || !whole)
        return list.first;
    SharedCatalog *shared = static_cast<SharedCatalog *>(malloc(sizeof(SharedCatalog)));
    if (!shared)
        return list.first;
    new (&shared->holders) std::atomic<long>(2);  // this context and the slot
    shared->generation = generation;
    shared->codePage = codePage;
    shared->fonts = list.first;
    *sharedOut = shared;
    Lock();
    SharedCatalog *replaced = gLast;
    gLast = shared;
    Unlock();
    Drop(replaced);
    return list.first;
}

void DropCatalog(FontEntry *fonts, SharedCatalog *shared)
{
    if (shared)
        Drop(shared);
    else
        ReleaseCatalog(fonts);
}
