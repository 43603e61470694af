// core_state.h - everything the object core keeps between calls, in one
// record.
//
// gCore is made before any other start-up code of the library runs (the
// font engine registers with it then) and lives for the process. Kept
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

namespace znvgdi {

struct CoreState {
    HandleTable handles;                                     // objects.cpp
    std::mutex selectionMutex;                               // dc.cpp: the selection counts of every object
    StockObjects stock;                                      // dc.cpp
    PixelState pixels;                                       // colors.cpp
    std::atomic<const FontEngineOps *> fontEngine{nullptr};  // font_engine.cpp
    VersionOverride version;                                 // kernel.cpp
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

extern CoreState gCore;

}  // namespace znvgdi

#endif  // ZNVGDI_CORE_STATE_H
