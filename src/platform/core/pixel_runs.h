// pixel_runs.h - the open runs of SetPixel calls (colors.cpp).
#ifndef ZNVGDI_PIXEL_RUNS_H
#define ZNVGDI_PIXEL_RUNS_H

#include "objects.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

namespace znvgdi {

// The runs of SetPixel calls that threads have open (znvgdi_BeginPixelRun):
// the DC stays locked and its bitmap is reached directly. Only bitmaps of
// one DC take part; the stock bitmap, shared by every new DC, does not.
// Runs live in a small table indexed by the calling thread's own pointer,
// not in thread storage, which a shared library reaches only through a
// call; a thread whose slot another thread holds just goes without.
struct PixelRun {
    HDC hdc;
    DCObject *dc;  // locked, and kept alive by the slot's `keep`
    BitmapObject *bitmap;
    unsigned width, height;
    bool plain32;       // 32 bits a pixel, blue, green, red bytes
    uint8_t *firstRow;  // row 0 and the step to the next, for plain32
    ptrdiff_t rowStep;
    COLORREF asked, resolved;  // the last color and what it resolved to
    uint32_t packed;           // `resolved` as a plain 32-bit pixel
    bool resolvedKnown;
};

struct alignas(64) RunSlot {
    std::atomic<const void *> owner{nullptr};  // the thread whose run this is
    PixelRun run{};                            // read and written by the owner only
    std::shared_ptr<DCObject> keep;
};
constexpr size_t kRunSlots = 64;

struct PixelState {
    // Every new DC shares the stock bitmap, so its pixel has a lock of its
    // own; any other bitmap is in one DC only, under that DC's lock.
    std::mutex stockPixel;
    RunSlot runSlots[kRunSlots];
};

}  // namespace znvgdi

#endif  // ZNVGDI_PIXEL_RUNS_H
