// core_state.h - everything the object core keeps between calls, in one
// record.
//
// Core() makes the record on the first call that needs it, whichever call
// of the library that is, and keeps it for the process: it is never
// destroyed, so that calls made while the process exits still find it. Kept
// elsewhere and listed here: each thread's last error (thread-local, as
// Windows keeps it, in kernel.cpp), and the code-page tables, which are
// made from constant data on first use and never change (codepage_tables.cpp).
#ifndef ZNVGDI_CORE_STATE_H
#define ZNVGDI_CORE_STATE_H

#include "font_engine.h"
#include "handle_table.h"
#include "kernel.h"
#include "pixel_runs.h"
#include "process_locale.h"
#include "stock_objects.h"

#include <atomic>
#include <mutex>
#include <new>

namespace znvgdi {

struct CoreState {
    HandleTable handles;        // objects.cpp
    std::mutex selectionMutex;  // dc.cpp: the selection counts of every object
    StockObjects stock;         // dc.cpp
    PixelState pixels;          // colors.cpp
    VersionOverride version;    // kernel.cpp
    // process_locale.cpp: the ANSI code page and the locale's row, each
    // taken once (Windows' ANSI code page does not change while a process
    // runs).
    std::once_flag codePageFound;
    std::atomic<UINT> codePage{0};
    std::once_flag localeRowFound;
    const LocaleCodePage *localeRow = nullptr;

    // Puts back what the test hooks change. Handles, stock objects, the
    // font engine and the locale stay: live objects and callers rely on them.
    void Reset();
};

// The record's static storage, and whether the record is made in it (both
// constant-initialised: no code runs when the library loads).
alignas(CoreState) extern unsigned char gCoreStorage[sizeof(CoreState)];
extern std::atomic<bool> gCoreMade;

// Makes the record, once, and gives it; Core()'s first call.
CoreState &StartCore();

// The record: after the first call, a test of one flag and a fixed address.
inline CoreState &Core()
{
    if (__builtin_expect(!gCoreMade.load(std::memory_order_acquire), 0))
        return StartCore();
    return *std::launder(reinterpret_cast<CoreState *>(gCoreStorage));
}

}  // namespace znvgdi

#endif  // ZNVGDI_CORE_STATE_H
