// Fuzzes sequences of exported calls. The frame-buffer target's pixel memory
// is exactly the extent that the target record and the row writers' rules
// give: either a heap block of that size (AddressSanitizer reports a byte
// outside it) or the end of a mapping whose next page is PROT_NONE (any
// write past the end faults, sanitizer or not). Bytes inside the block
// that no row may reach (the gap between a row's last column and the next
// row) are checked to be untouched after every input.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "znv.h"
#include "znvgdi.h"
#include "znvgdi_testing.h"

namespace {

// Reads fuzz input as a stream of values; past the end everything is 0.
struct Input {
    const uint8_t *data;
    size_t size;
    size_t at = 0;

    bool done() const { return at >= size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint32_t u32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(byte()) << (8 * i);
        return v;
    }
    int32_t range(int32_t low, int32_t high)
    {
        return int32_t(int64_t(low) + int64_t(u32() % (uint32_t(high - low) + 1u)));
    }
    // Mostly plausible values, sometimes any 32 bits.
    int32_t mostly(int32_t low, int32_t high) { return byte() < 224 ? range(low, high) : int32_t(u32()); }
    double angle()
    {
        static const double special[] = {
            0.0,           -0.0, NAN,   INFINITY, -INFINITY, 1e300,  -1e300, 3.14159265359 / 2,
            3.14159265359, 1e-7, -1e-7, 0.05,     1e18,      -4.5e15};
        uint8_t kind = byte();
        if (kind < 96)
            return special[kind % (sizeof special / sizeof special[0])];
        if (kind < 192)
            return (int32_t(u32()) / 65536.0) / 1000.0;
        uint64_t bits = uint64_t(u32()) | (uint64_t(u32()) << 32);
        double v;
        memcpy(&v, &bits, sizeof v);
        return v;
    }
    std::string text(size_t limit = SIZE_MAX)
    {
        size_t n = byte();
        if (n == 255)
            n = 255 + (size_t(byte()) << 4);  // up to about 4 KiB
        n = std::min(n, size - std::min(at, size));
        n = std::min(n, limit);
        std::string s(reinterpret_cast<const char *>(data + at), n);
        at += n;
        return s;
    }
};

// Units (bytes for formats 1, 2 and 4, words for 16 and 32) that one row
// may receive: columns 0..width.
size_t RowSpan(const ZNV_BitmapTarget &t)
{
    switch (t.format) {
    case 1: return size_t(t.width >> 3) + 1;
    case 2: return size_t(t.width) + 1;
    case 4: return 3 * size_t(t.width) + 3;
    case 16:
    case 32: return size_t(t.width) + 1;
    default: return 0;
    }
}

size_t UnitSize(const ZNV_BitmapTarget &t)
{
    return t.format == 16 || t.format == 32 ? 4 : 1;
}

// Bytes that rows 0..height-2 may receive, from `pixels` on.
size_t PixelExtent(const ZNV_BitmapTarget &t)
{
    size_t span = RowSpan(t);
    if (t.height < 2 || t.width < 0 || t.stride < 0 || !span)
        return 0;
    return (size_t(t.height - 2) * size_t(t.stride) + span) * UnitSize(t);
}

// A mapping with a PROT_NONE page after it, reused for every input.
struct GuardedArena {
    size_t capacity = 0;
    uint8_t *guard = nullptr;

    GuardedArena()
    {
        size_t page = size_t(sysconf(_SC_PAGESIZE));
        capacity = (2u << 20) / page * page;
        void *base = mmap(nullptr, capacity + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED) {
            perror("mmap");
            abort();
        }
        guard = static_cast<uint8_t *>(base) + capacity;
        if (mprotect(guard, page, PROT_NONE) != 0) {
            perror("mprotect");
            abort();
        }
    }
    // `size` bytes whose last one touches the guard page.
    uint8_t *block(size_t size) { return size <= capacity ? guard - size : nullptr; }
};

GuardedArena &Arena()
{
    static GuardedArena arena;
    return arena;
}

// A device context over a small DIB section of the fuzzer's own, for the
// device target's path.
HDC DeviceDC()
{
    static HDC dc = [] {
        HDC made = CreateCompatibleDC(nullptr);
        BITMAPINFO info;
        memset(&info, 0, sizeof info);
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = 64;
        info.bmiHeader.biHeight = -48;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void *bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(made, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(made, bitmap);
        return made;
    }();
    return dc;
}

int CALLBACK CountFont(ZNV_FontDesc *font, LPARAM counter)
{
    // The record must be whole: read every byte of it.
    volatile uint8_t sink = 0;
    for (size_t i = 0; i < sizeof *font; ++i)
        sink = sink ^ reinterpret_cast<const uint8_t *>(font)[i];
    ++*reinterpret_cast<int *>(counter);
    return 1;
}

void FuzzFont(Input &in, ZNV_FontDesc &font)
{
    memset(&font, 0, sizeof font);
    memset(font.reserved, 0x5A, sizeof font.reserved);
    font.height = in.byte() < 240 ? in.range(-120, 120) : in.mostly(-2000, 2000);
    font.width = in.byte() < 200 ? 0 : in.mostly(-100, 400);
    font.weight = in.mostly(0, 1000);
    font.escapement = in.byte() < 200 ? 0 : in.mostly(-3600, 3600);
    font.orientation = in.byte() < 128 ? font.escapement : in.mostly(-3600, 3600);
    uint8_t flags = in.byte();
    font.italic = flags & 1 ? int32_t(in.u32()) : 0;
    font.underline = flags & 2;
    font.strikeOut = flags & 4;
    size_t faceLength = in.byte() % 65;  // 64: no NUL in the field at all
    if (flags & 8) {
        static const char *const faces[] = {"arial",       "DejaVu-Sans_bold", "liberation serif italic",
                                            "Courier New", "symbol",           "mono",
                                            "-",           "bold italic"};
        strncpy(font.faceName, faces[in.byte() % 8], sizeof font.faceName);
    } else {
        for (size_t i = 0; i < faceLength; ++i)
            font.faceName[i] = char(in.byte());
    }
}

struct Request {
    std::string text;
    ZNV_TextRequest record;
};

// A 2,000-pixel glyph costs half a megabyte and a 30,000-pixel one over
// 100 MiB when all of it is drawn, so texts in big fonts stay short and
// the huge ones few. A device target takes one SetPixel a pixel, so big
// glyphs there are fewer still. (NaN and infinite angles draw no glyph at
// all, so they take any text.) Each input then takes at most a second or so.
struct Budget {
    int32_t biggest = 0;  // largest font height or width of this input so far
    int hugeDraws = 0;
    bool onDevice = false;  // the first context draws on the device target

    void saw(const ZNV_FontDesc &font)
    {
        for (int64_t v : {int64_t(font.height), int64_t(font.width)})
            biggest = int32_t(std::max<int64_t>(biggest, std::min<int64_t>(v < 0 ? -v : v, INT32_MAX)));
    }
    size_t textLimit()
    {
        if (onDevice && biggest > 4096)
            return 0;  // a billion SetPixel calls a glyph
        if (biggest > 4096 || (onDevice && biggest > 300))
            return hugeDraws++ < 2 ? 1 : 0;
        return biggest > 300 ? 24 : SIZE_MAX;
    }
};

void FuzzRequest(Input &in, Request &r, size_t limit)
{
    memset(&r.record, 0, sizeof r.record);
    r.record.direction = in.mostly(0, 3);
    r.record.textColor = in.u32();
    r.record.bkColor = in.u32();
    r.record.bkMode = in.range(0, 3);
    uint8_t lengthKind = in.byte();
    r.text = in.text(limit);
    // The host keeps `length` equal to the bytes before the NUL; a careless
    // one does not.
    size_t bytes = strlen(r.text.c_str());
    if (lengthKind < 160)
        r.record.length = int32_t(bytes);
    else if (lengthKind < 190)
        r.record.length = int32_t(bytes / 2);
    else if (lengthKind < 210)
        r.record.length = int32_t(r.text.size());  // past an inner NUL
    else if (lengthKind < 230)
        r.record.length = int32_t(bytes + 1000);
    else if (lengthKind < 250)
        r.record.length = -int32_t(lengthKind);
    else
        r.record.length = int32_t(in.u32());
    r.record.text = lengthKind == 255 ? nullptr : r.text.c_str();
}

struct Point {
    int32_t x, y;
};

// Start points near the target, sometimes anywhere in the 32-bit range.
Point FuzzPoint(Input &in)
{
    Point p;
    p.x = in.mostly(-50, 350);
    p.y = in.mostly(-50, 200);
    return p;
}

// Bytes between the end of one row's span and the start of the next must
// stay as they were: no rule lets a draw write there.
void CheckGaps(const ZNV_BitmapTarget &t, const uint8_t *pixels, size_t extent)
{
    size_t unit = UnitSize(t);
    size_t span = RowSpan(t) * unit;
    size_t stride = size_t(t.stride) * unit;
    if (!extent || stride <= span)
        return;
    for (size_t row = 0; row + 2 < size_t(t.height); ++row) {
        for (size_t i = row * stride + span; i < (row + 1) * stride; ++i) {
            if (pixels[i] != 0) {
                fprintf(stderr, "byte %zu outside every row's columns was written (format %d width %d stride %d)\n", i,
                        t.format, t.width, t.stride);
                abort();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in{data, size};
    static const int32_t formats[] = {1, 2, 4, 16, 32, 0, 3, 8, 24, -1};
    ZNV_BitmapTarget target;
    memset(&target, 0xA5, sizeof target);  // reserved words hold anything
    uint8_t memoryKind = in.byte();
    target.format = formats[in.byte() % 10];
    target.width = in.range(-2, 300);
    target.height = in.range(-2, 160);
    int32_t minimum = int32_t(RowSpan(target));
    uint8_t strideKind = in.byte();
    // Usually a row apart, sometimes rows that overlap.
    target.stride = strideKind < 200 ? minimum + (strideKind & 7) : in.range(0, minimum + 8);
    target.orientation = in.mostly(0, 3);
    target.angle = in.angle();
    target.rotationStep = in.angle();

    size_t extent = PixelExtent(target);
    std::vector<uint8_t> heap;
    uint8_t *pixels = nullptr;
    if (extent && memoryKind & 1) {
        pixels = Arena().block(extent);
        if (pixels)
            memset(pixels, 0, extent);
    }
    if (extent && !pixels) {
        heap.assign(extent, 0);
        pixels = heap.data();
    }
    // With no extent nothing may be written: no memory at all.
    target.pixels = pixels;

    ZNV_Context *context = ZNV_Initialize();
    if (!context)
        return 0;
    ZNV_DeviceTarget device;
    memset(&device, 0xA5, sizeof device);
    device.orientation = in.mostly(0, 3);
    device.angle = in.angle();
    device.rotationStep = in.angle();
    ZNV_SetDevice(context, nullptr, 0, &target, 0);

    ZNV_FontDesc font;
    FuzzFont(in, font);
    Budget budget;
    budget.saw(font);
    Request request;
    for (int op = 0; op < 24 && !in.done(); ++op) {
        switch (in.byte() % 14) {
        case 0:
            FuzzFont(in, font);
            budget.saw(font);
            break;
        case 1: ZNV_CreateFont(context, &font); break;
        case 2: {
            FuzzRequest(in, request, budget.textLimit());
            Point at = FuzzPoint(in);
            ZNV_ExtTextOut(context, at.x, at.y, &request.record, &font);
            break;
        }
        case 3: {
            FuzzRequest(in, request, budget.textLimit());
            Point at = FuzzPoint(in);
            ZNV_DrwText(&request.record, at.x, at.y, context, &font);
            break;
        }
        case 4: {
            std::string text = in.text();
            SIZE measured;
            ZNV_GetTextExtent(context, text.c_str(), &measured);
            break;
        }
        case 5: {
            int32_t width = 0;
            ZNV_GetCharWidth(context, in.byte() < 200 ? in.byte() : in.u32(), &width);
            break;
        }
        case 6: {
            TEXTMETRICA metrics;
            ZNV_GetTextMetrics(context, &metrics);
            break;
        }
        case 7:
            ZNV_SetTextColor(context, in.u32());
            ZNV_SetBkColor(context, in.u32());
            ZNV_SetBkMode(context, int32_t(in.u32()));
            ZNV_GetTextColor(context);
            ZNV_GetBkColor(context);
            ZNV_GetBkMode(context);
            break;
        case 8: {
            int counted = 0;
            std::string face = in.text();
            ZNV_EnumFonts(context, in.byte() & 1 ? nullptr : face.c_str(), CountFont,
                          reinterpret_cast<LPARAM>(&counted));
            break;
        }
        case 9:
            // Angles change freely; the extent does not depend on them.
            target.angle = in.angle();
            target.rotationStep = in.angle();
            target.orientation = in.mostly(0, 3);
            break;
        case 10: {
            // A device target: a DC of our own, none, or a made-up handle.
            uint8_t kind = in.byte() % 3;
            device.hdc = kind == 0 ? DeviceDC() : kind == 1 ? nullptr : reinterpret_cast<HDC>(uintptr_t(in.u32()));
            if (ZNV_SetDevice(context, &device, 0, nullptr, 0) == 0)
                budget.onDevice = true;
            break;
        }
        case 11:
            if (ZNV_SetDevice(context, nullptr, 0, &target, 0) == 0)
                budget.onDevice = false;
            break;
        case 12: {
            // A failed binding keeps the target that was bound, and with it
            // the budget that applies.
            bool toDevice = in.byte() & 1;
            if (ZNV_SetDevice(context, toDevice ? &device : nullptr, 0, nullptr, 0) == 0)
                budget.onDevice = toDevice;
            break;
        }
        case 13: {
            // A second context alongside the first.
            ZNV_Context *other = ZNV_Initialize();
            ZNV_SetDevice(other, nullptr, 0, &target, 0);
            ZNV_CreateFont(other, &font);
            FuzzRequest(in, request, budget.textLimit());
            Point at = FuzzPoint(in);
            ZNV_DrwRestrictedText(&request.record, at.x, at.y, other, &font);
            ZNV_Release(other);
            break;
        }
        }
    }
    ZNV_Release(context);
    CheckGaps(target, pixels, extent);
    // ZNV_FUZZ_TRACE=1: what each input drew, to see that seeds reach the
    // writers.
    static const bool trace = getenv("ZNV_FUZZ_TRACE") != nullptr;
    if (trace) {
        size_t ink = 0;
        for (size_t i = 0; i < extent; ++i)
            ink += pixels[i] != 0;
        fprintf(stderr, "format %d width %d height %d stride %d orientation %d: %zu of %zu bytes inked\n",
                target.format, target.width, target.height, target.stride, target.orientation, ink, extent);
    }
    // What the input made the font engine keep goes again, so that
    // libFuzzer's leak check after each input counts a free for every
    // allocation (tools/fuzz.sh keeps -detect_leaks=1).
    znvgdi_DropFontCaches();
    return 0;
}
