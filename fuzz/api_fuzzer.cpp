// Fuzzes sequences of exported calls on a frame buffer whose memory is
// exactly what the target record lets the library touch: AddressSanitizer
// reports any byte written outside it.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <cstdint>
#include <vector>

#include "znv.h"

namespace {

// Reads fuzz input as a stream of values; past the end everything is 0.
struct Input {
    const uint8_t *data;
    size_t size;
    size_t at = 0;

    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint32_t u32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(byte()) << (8 * i);
        return v;
    }
    int32_t range(int32_t low, int32_t high) { return low + int32_t(u32() % uint32_t(high - low + 1)); }
    double angle()
    {
        static const double special[] = {0.0, -0.0, NAN, INFINITY, -INFINITY, 1e300, -1e300,
                                         3.14159265359 / 2, 3.14159265359, 1e-7, -1e-7, 0.05};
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
};

// Bytes that rows 0..height-2 may receive: the last row's offset plus the
// widest store of one row (columns 0..width inclusive).
size_t PixelExtent(const ZNV_BitmapTarget &t)
{
    if (t.height < 2 || t.width < 0)
        return 0;
    size_t rowSpan;
    size_t unit = 1;
    switch (t.format) {
    case 1: rowSpan = size_t(t.width >> 3) + 1; break;
    case 2: rowSpan = size_t(t.width) + 1; break;
    case 4: rowSpan = 3 * size_t(t.width) + 3; break;
    case 16:
    case 32: rowSpan = size_t(t.width) + 1; unit = 4; break;
    default: return 0;
    }
    return (size_t(t.height - 2) * size_t(t.stride) + rowSpan) * unit;
}

int32_t MinimumStride(const ZNV_BitmapTarget &t)
{
    switch (t.format) {
    case 1: return (t.width >> 3) + 1;
    case 2: return t.width + 1;
    case 4: return 3 * t.width + 3;
    default: return t.width + 1;
    }
}

ZNV_Context *SharedContext()
{
    static ZNV_Context *context = [] {
        ZNV_Context *made = ZNV_Initialize();
        atexit([] { ZNV_Release(SharedContext()); });
        return made;
    }();
    return context;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in{data, size};
    ZNV_Context *context = SharedContext();
    if (!context)
        return 0;

    static const int32_t formats[] = {1, 2, 4, 16, 32, 0, 3, 8, 24, -1};
    ZNV_BitmapTarget target;
    memset(&target, 0xA5, sizeof target);  // reserved words hold anything
    target.format = formats[in.byte() % 10];
    target.width = in.range(-2, 300);
    target.height = in.range(-2, 160);
    target.stride = (target.width >= 0 ? MinimumStride(target) : 0) + in.range(0, 7);
    target.orientation = in.byte() < 224 ? in.range(0, 3) : int32_t(in.u32());
    target.angle = in.angle();
    target.rotationStep = in.angle();

    size_t extent = PixelExtent(target);
    std::vector<uint8_t> pixels(extent ? extent : 1, 0);
    target.pixels = extent ? pixels.data() : nullptr;
    if (!extent && in.byte() & 1)
        target.format = 0;  // nothing may be written, so no memory at all
    ZNV_SetDevice(context, nullptr, 0, &target, 0);

    ZNV_FontDesc font;
    memset(&font, 0, sizeof font);
    font.height = in.byte() < 240 ? in.range(-120, 120) : in.range(-2000, 2000);
    font.width = in.byte() < 200 ? 0 : in.range(-100, 400);
    font.weight = in.byte() < 200 ? in.range(0, 1000) : int32_t(in.u32());
    font.escapement = in.byte() < 200 ? 0 : int32_t(in.u32());
    font.orientation = font.escapement;
    font.italic = in.byte() & 1;
    font.underline = in.byte() & 1;
    font.strikeOut = in.byte() & 1;
    size_t faceLength = in.byte() % 65;  // 64: no NUL inside the field
    for (size_t i = 0; i < faceLength; ++i)
        font.faceName[i] = char(in.byte());

    ZNV_TextRequest request;
    memset(&request, 0, sizeof request);
    request.direction = in.byte() < 224 ? in.range(0, 3) : int32_t(in.u32());
    request.textColor = in.u32();
    request.bkColor = in.u32();
    request.bkMode = in.range(0, 3);
    int32_t x = in.byte() < 200 ? in.range(-50, 350) : int32_t(in.u32());
    int32_t y = in.byte() < 200 ? in.range(-50, 200) : int32_t(in.u32());
    uint8_t lengthKind = in.byte();

    std::string text(reinterpret_cast<const char *>(data + in.at), size - in.at);
    size_t bytes = strlen(text.c_str());
    if (lengthKind < 160)
        request.length = int32_t(bytes);
    else if (lengthKind < 200)
        request.length = int32_t(bytes / 2);
    else if (lengthKind < 230)
        request.length = int32_t(bytes + 1000);
    else
        request.length = -int32_t(lengthKind);
    request.text = text.c_str();

    ZNV_DrwText(&request, x, y, context, &font);
    ZNV_ExtTextOut(context, x, y, &request, &font);
    SIZE measured;
    ZNV_GetTextExtent(context, text.c_str(), &measured);
    int32_t width = 0;
    ZNV_GetCharWidth(context, uint8_t(text.empty() ? 'a' : text[0]), &width);
    return 0;
}
