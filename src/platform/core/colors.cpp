// colors.cpp - a DC's colors and background mode, and single pixels on
// the bitmap selected into it.
#include "core_state.h"
#include "objects.h"

#include <znvgdi_private.h>

#include <atomic>
#include <cstring>

#include <pthread.h>

using namespace znvgdi;

namespace {

COLORREF Swap(HDC hdc, COLORREF DCObject::*field, COLORREF color)
{
    std::shared_ptr<DCObject> dc = FindDC(hdc);
    if (!dc)
        return CLR_INVALID;
    std::lock_guard<std::mutex> guard(dc->mutex);
    COLORREF previous = (*dc).*field;
    (*dc).*field = color;
    return previous;
}

// What an export returns when something threw inside it.
template <class T>
T Failed(T value)
{
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return value;
}

COLORREF Read(HDC hdc, COLORREF DCObject::*field, COLORREF failure)
{
    std::shared_ptr<DCObject> dc = FindDC(hdc);
    if (!dc)
        return failure;
    std::lock_guard<std::mutex> guard(dc->mutex);
    return (*dc).*field;
}

COLORREF ColorOf(const RGBQUAD &q)
{
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// The palette entry nearest to a color (the first of equals).
unsigned NearestEntry(const std::vector<RGBQUAD> &palette, COLORREF color)
{
    unsigned best = 0;
    long bestDistance = -1;
    for (unsigned i = 0; i < palette.size(); ++i) {
        long dr = long(palette[i].rgbRed) - GetRValue(color);
        long dg = long(palette[i].rgbGreen) - GetGValue(color);
        long db = long(palette[i].rgbBlue) - GetBValue(color);
        long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// The twenty colors of the default palette, which PALETTEINDEX values name.
const COLORREF kDefaultPalette[20] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
    RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),
    RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),
    RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255),
};

// What a COLORREF asks a bitmap for: a DIBINDEX (0x10FFnnnn) names an entry
// of the bitmap's own color table, bit 24 (PALETTEINDEX) one of the
// default palette; an index out of range is black, as in wine.
COLORREF Resolve(const BitmapObject &bitmap, COLORREF color)
{
    if ((color >> 16) == 0x10FF) {
        unsigned index = color & 0xFFFF;
        return index < bitmap.palette.size() ? ColorOf(bitmap.palette[index]) : 0;
    }
    if (color & 0x01000000) {
        unsigned index = color & 0xFFFF;
        return index < 20 ? kDefaultPalette[index] : 0;
    }
    return color & 0x00FFFFFF;
}

// One channel of a masked pixel: `c` (8 bits) into the mask's bits, and
// back; a narrow field widens by repeating its bits, as Windows does.
uint32_t PackChannel(unsigned c, uint32_t mask)
{
    if (!mask)
        return 0;
    unsigned shift = unsigned(__builtin_ctz(mask));
    unsigned bits = unsigned(__builtin_popcount(mask));
    uint32_t value = bits >= 8 ? uint32_t(c) << (bits - 8) : uint32_t(c) >> (8 - bits);
    return (value << shift) & mask;
}

unsigned UnpackChannel(uint32_t pixel, uint32_t mask)
{
    if (!mask)
        return 0;
    unsigned shift = unsigned(__builtin_ctz(mask));
    unsigned bits = unsigned(__builtin_popcount(mask));
    uint32_t value = (pixel & mask) >> shift;
    if (bits >= 8)
        return unsigned(value >> (bits - 8)) & 0xFF;
    unsigned wide = 0;
    for (int at = 8 - int(bits); at > -int(bits); at -= int(bits))
        wide |= at >= 0 ? value << at : value >> -at;
    return wide & 0xFF;
}

// Reads or writes one pixel of a bitmap, inside it. `write` stores the
// color nearest to `color`; both return the color the pixel then has.
COLORREF AccessPixel(BitmapObject &bitmap, int x, int y, bool write, COLORREF color)
{
    uint8_t *row = bitmap.rowOf(y);
    switch (bitmap.bitCount) {
    case 24: {
        uint8_t *p = row + size_t(x) * 3;
        if (write) {
            p[0] = GetBValue(color);
            p[1] = GetGValue(color);
            p[2] = GetRValue(color);
        }
        return RGB(p[2], p[1], p[0]);
    }
    case 16:
    case 32: {  // little-endian pixels under the bitmap's channel masks
        if (bitmap.bitCount == 32 && bitmap.masks[0] == 0xFF0000 && bitmap.masks[1] == 0xFF00 &&
            bitmap.masks[2] == 0xFF) {  // the usual layout, byte by byte
            uint8_t *p = row + size_t(x) * 4;
            if (write) {
                p[0] = GetBValue(color);
                p[1] = GetGValue(color);
                p[2] = GetRValue(color);
                p[3] = 0;
            }
            return RGB(p[2], p[1], p[0]);
        }
        size_t bytes = size_t(bitmap.bitCount / 8);
        uint8_t *p = row + size_t(x) * bytes;
        const uint32_t *masks = bitmap.masks;
        uint32_t pixel;
        if (write) {
            pixel = PackChannel(GetRValue(color), masks[0]) | PackChannel(GetGValue(color), masks[1]) |
                    PackChannel(GetBValue(color), masks[2]);
            for (size_t i = 0; i < bytes; ++i)
                p[i] = uint8_t(pixel >> (8 * i));
        }
        pixel = 0;
        for (size_t i = 0; i < bytes; ++i)
            pixel |= uint32_t(p[i]) << (8 * i);
        return RGB(UnpackChannel(pixel, masks[0]), UnpackChannel(pixel, masks[1]), UnpackChannel(pixel, masks[2]));
    }
    default: {  // 1, 4 or 8 bits of palette index, leftmost pixel in the high bits
        unsigned bits = unsigned(bitmap.bitCount);
        size_t bit = size_t(x) * bits;
        uint8_t &byte = row[bit / 8];
        unsigned shift = 8 - bits - unsigned(bit % 8);
        unsigned mask = ((1u << bits) - 1) << shift;
        if (write && !bitmap.palette.empty()) {
            unsigned index = NearestEntry(bitmap.palette, color);
            byte = uint8_t((byte & ~mask) | (index << shift));
        }
        unsigned index = (byte & mask) >> shift;
        return index < bitmap.palette.size() ? ColorOf(bitmap.palette[index]) : 0;
    }
    }
}

COLORREF Pixel(HDC hdc, int x, int y, bool write, COLORREF color)
{
    // An unknown handle is an error for SetPixel only, as on Windows.
    std::shared_ptr<DCObject> dc = FindDC(hdc, !write);
    if (!dc)
        return CLR_INVALID;
    std::lock_guard<std::mutex> guard(dc->mutex);
    BitmapObject *bitmap = dc->bitmap.get();
    if (!bitmap || !bitmap->bits || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height)
        return CLR_INVALID;
    // Every new DC shares the stock bitmap, so its pixel has a lock of its
    // own; any other bitmap is in one DC only, under that DC's lock.
    std::unique_lock<std::mutex> stockGuard;
    if (bitmap->stock)
        stockGuard = std::unique_lock<std::mutex>(Core().pixels.stockPixel);
    return AccessPixel(*bitmap, x, y, write, write ? Resolve(*bitmap, color) : 0);
}

// The runs of SetPixel calls that threads have open (pixel_runs.h), in
// the core state (core_state.h).
RunSlot (&RunSlots())[kRunSlots]
{
    return Core().pixels.runSlots;
}

// The thread's own control block: one load, no call.
inline const void *ThisThread()
{
    const void *self;
#if defined(__x86_64__)
    __asm__("mov %%fs:0, %0" : "=r"(self));
#elif defined(__i386__)
    __asm__("mov %%gs:0, %0" : "=r"(self));
#else
    self = reinterpret_cast<const void *>(pthread_self());
#endif
    return self;
}

inline size_t SlotIndex(const void *thread)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(thread);
    return ((v >> 12) ^ (v >> 20)) % kRunSlots;
}

inline RunSlot &SlotOf(const void *thread)
{
    return RunSlots()[SlotIndex(thread)];
}

// The thread's slot if the core state is made, else null: no run can be
// open before it is. SetPixel tests this instead of making the state, so
// that its path in a run saves no registers for a call it never makes.
inline RunSlot *MadeSlotOf(const void *thread)
{
    if (!gCoreMade.load(std::memory_order_acquire))
        return nullptr;
    return &std::launder(reinterpret_cast<CoreState *>(gCoreStorage))->pixels.runSlots[SlotIndex(thread)];
}

// SetPixel's ways out of a run's fast path, kept out of line.
__attribute__((noinline)) COLORREF PlainSetPixel(HDC hdc, int x, int y, COLORREF color) noexcept
try {
    return Pixel(hdc, x, y, true, color);
} catch (...) {
    return Failed(CLR_INVALID);
}

__attribute__((noinline)) COLORREF RunPixelOther(PixelRun &run, int x, int y) noexcept
{
    return AccessPixel(*run.bitmap, x, y, true, run.resolved);
}

// The run's first pixel, or one of another color than the last.
__attribute__((noinline)) COLORREF RunPixelNewColor(PixelRun &run, int x, int y, COLORREF color) noexcept
{
    run.asked = color;
    run.resolved = Resolve(*run.bitmap, color);
    run.packed = uint32_t(GetBValue(run.resolved)) | uint32_t(GetGValue(run.resolved)) << 8 |
                 uint32_t(GetRValue(run.resolved)) << 16;
    run.resolvedKnown = true;
    if (run.plain32) {
        std::memcpy(run.firstRow + ptrdiff_t(y) * run.rowStep + 4 * size_t(x), &run.packed, 4);
        return run.resolved;
    }
    return AccessPixel(*run.bitmap, x, y, true, run.resolved);
}

}  // namespace

extern "C" {

ZNVGDI_API void znvgdi_EndPixelRun(void)
{
    const void *self = ThisThread();
    RunSlot &slot = SlotOf(self);
    if (slot.owner.load(std::memory_order_relaxed) != self)
        return;
    slot.run.dc->mutex.unlock();
    slot.run = PixelRun{};
    slot.keep.reset();
    slot.owner.store(nullptr, std::memory_order_release);
}

ZNVGDI_API void znvgdi_BeginPixelRun(HDC hdc)
try {
    znvgdi_EndPixelRun();
    const void *self = ThisThread();
    RunSlot &slot = SlotOf(self);
    const void *none = nullptr;
    if (!slot.owner.compare_exchange_strong(none, self, std::memory_order_acquire))
        return;  // another thread's run: plain SetPixel calls
    // The run leaves the last-error code as the SetPixel calls alone would.
    DWORD error = GetLastError();
    std::shared_ptr<DCObject> dc = FindDC(hdc);
    SetLastError(error);
    BitmapObject *bitmap = nullptr;
    if (dc) {
        dc->mutex.lock();
        bitmap = dc->bitmap.get();
        if (!bitmap || !bitmap->bits || bitmap->stock) {
            dc->mutex.unlock();
            bitmap = nullptr;
        }
    }
    if (!bitmap) {
        slot.owner.store(nullptr, std::memory_order_release);
        return;
    }
    PixelRun &run = slot.run;
    run.hdc = hdc;
    run.dc = dc.get();
    run.bitmap = bitmap;
    run.width = unsigned(bitmap->width);
    run.height = unsigned(bitmap->height);
    run.plain32 = bitmap->bitCount == 32 && bitmap->masks[0] == 0xFF0000 && bitmap->masks[1] == 0xFF00 &&
                  bitmap->masks[2] == 0xFF;
    run.firstRow = bitmap->rowOf(0);
    run.rowStep = bitmap->bottomUp ? -ptrdiff_t(bitmap->stride) : ptrdiff_t(bitmap->stride);
    run.resolvedKnown = false;
    slot.keep = std::move(dc);
} catch (...) {
    // Only the lock can throw, before the run is taken: plain SetPixel calls.
    const void *self = ThisThread();
    RunSlot &slot = SlotOf(self);
    if (slot.owner.load(std::memory_order_relaxed) == self && !slot.run.dc)
        slot.owner.store(nullptr, std::memory_order_release);
}

// These calls allocate nothing; the catches keep a failing lock (a
// std::system_error) inside, as at every export.
COLORREF WINAPI GetBkColor(HDC hdc)
try {
    return Read(hdc, &DCObject::bkColor, CLR_INVALID);
} catch (...) {
    return Failed(CLR_INVALID);
}
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color)
try {
    return Swap(hdc, &DCObject::bkColor, color);
} catch (...) {
    return Failed(CLR_INVALID);
}
// Windows gives 0, not CLR_INVALID, for a bad DC here.
COLORREF WINAPI GetTextColor(HDC hdc)
try {
    return Read(hdc, &DCObject::textColor, 0);
} catch (...) {
    return Failed(0);
}
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color)
try {
    return Swap(hdc, &DCObject::textColor, color);
} catch (...) {
    return Failed(CLR_INVALID);
}

int WINAPI GetBkMode(HDC hdc)
try {
    std::shared_ptr<DCObject> dc = FindDC(hdc);
    if (!dc)
        return 0;
    std::lock_guard<std::mutex> guard(dc->mutex);
    return dc->bkMode;
} catch (...) {
    return Failed(0);
}

int WINAPI SetBkMode(HDC hdc, int mode)
try {
    std::shared_ptr<DCObject> dc = FindDC(hdc);
    if (!dc)
        return 0;
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> guard(dc->mutex);
    int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
} catch (...) {
    return Failed(0);
}

// Started on a cache line: the path in a run then spans the fewest lines
// (a start 32 bytes on gave back the whole gain in big_glyph_bench).
__attribute__((aligned(64))) COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    // Every way out of a run's pixel is a tail call and nothing here can
    // throw, so the path in a run needs no frame and saves no registers.
    const void *self = ThisThread();
    RunSlot *slot = MadeSlotOf(self);
    if (!slot || slot->owner.load(std::memory_order_relaxed) != self || slot->run.hdc != hdc)
        return PlainSetPixel(hdc, x, y, color);
    PixelRun &run = slot->run;
    // Unsigned: negative coordinates fail the same test.
    if (unsigned(x) >= run.width || unsigned(y) >= run.height)
        return CLR_INVALID;
    if (!run.resolvedKnown || color != run.asked)
        return RunPixelNewColor(run, x, y, color);
    if (run.plain32) {  // what AccessPixel does for this layout, without reading back
        std::memcpy(run.firstRow + ptrdiff_t(y) * run.rowStep + 4 * size_t(x), &run.packed, 4);
        return run.resolved;
    }
    return RunPixelOther(run, x, y);
}
COLORREF WINAPI GetPixel(HDC hdc, int x, int y)
try {
    return Pixel(hdc, x, y, false, 0);
} catch (...) {
    return Failed(CLR_INVALID);
}

}  // extern "C"
