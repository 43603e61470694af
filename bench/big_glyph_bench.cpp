// Cost of very large glyphs: one glyph of a 32,000-px and of a 2,000-px
// DejaVu Sans onto a 1,000 x 1,000 32-bit frame buffer (a new matrix at
// every draw, so each draw rasterises), with the peak resident memory the
// draws reached; and a 1,000-px glyph onto a memory DC holding a DIB
// section, given per set pixel (one SetPixel each), and SetPixel alone as
// the device row writer calls it.
//
//   build/<dir>/bench/big_glyph_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "context/context.h"
#include "standard_fonts.h"
#ifndef _WIN32
#include <znvgdi_private.h>
#endif

namespace {

const int SIDE = 1000;

ZNV_FontDesc Font(int px)
{
    ZNV_FontDesc font;
    memset(&font, 0, sizeof font);
    font.height = -px;
    font.weight = 400;
    strcpy(font.faceName, "DejaVu Sans");
    return font;
}

ZNV_TextRequest Request(const char *text)
{
    ZNV_TextRequest request;
    memset(&request, 0, sizeof request);
    request.text = text;
    request.length = (int32_t)strlen(text);
    request.bkMode = TRANSPARENT;
    request.textColor = 0x00FFFFFF;
    return request;
}

// The kilobytes of one line of /proc/self/status ("VmHWM: %ld"), or -1.
long StatusKiB(const char *format)
{
    FILE *f = fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kib = -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, format, &kib) == 1)
            break;
    fclose(f);
    return kib;
}

// Peak resident kilobytes since the last reset.
long PeakKiB()
{
    return StatusKiB("VmHWM: %ld");
}

long ResidentKiB()
{
    return StatusKiB("VmRSS: %ld");
}

void ResetPeak()
{
    FILE *f = fopen("/proc/self/clear_refs", "w");
    if (f) {
        fputs("5", f);
        fclose(f);
    }
}

// One "H" whose stem and bar cross the frame, turned a little further at
// every draw so that no draw is served from a cache.
void FrameBufferGlyph(benchmark::State &state)
{
    const int px = (int)state.range(0);
    std::vector<uint32_t> pixels((size_t)SIDE * SIDE, 0u);
    ZNV_BitmapTarget target;
    memset(&target, 0, sizeof target);
    target.format = ZNV_FORMAT_32BPP;
    target.width = SIDE - 1;
    target.height = SIDE + 1;
    target.stride = SIDE;
    target.pixels = pixels.data();
    target.rotationStep = 1e-4;
    ZNV_Context *context = ZNV_Initialize();
    ZNV_SetDevice(context, nullptr, 0, &target, 0);
    ZNV_FontDesc font = Font(px);
    if (ZNV_CreateFont(context, &font) != 0) {
        state.SkipWithError("no font");
        ZNV_Release(context);
        return;
    }
    ZNV_SetTextColor(context, 0x00FFFFFF);
    const ZNV_TextRequest request = Request("H");
    // The left stem of the H covers the frame, its bar crosses it.
    const int x = -px * 5 / 32;
    const int y = px * 35 / 100;
    long before = ResidentKiB();
    ResetPeak();
    for (auto _ : state)
        ZNV_ExtTextOut(context, x, y, &request, &font);
    state.counters["peak_MiB"] = double(PeakKiB() - before) / 1024.0;
    ZNV_Release(context);
}
BENCHMARK(FrameBufferGlyph)->Arg(2000)->Arg(32000)->Unit(benchmark::kMillisecond);

// A 1,000-px "H" onto a DIB section through a memory DC: the cost of a
// device draw divided by its set bits, each one SetPixel (the glyph itself
// comes from the glyph cache). At 4,000 px the glyph is too large to keep
// and is fetched band by band at every draw.
void DeviceGlyphPerPixel(benchmark::State &state)
{
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 1024;
    info.bmiHeader.biHeight = -1024;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, dib);
    ZNV_DeviceTarget target;
    memset(&target, 0, sizeof target);
    target.hdc = dc;
    ZNV_Context *context = ZNV_Initialize();
    ZNV_SetDevice(context, &target, 0, nullptr, 0);
    ZNV_FontDesc font = Font(int32_t(state.range(0)));
    ZNV_CreateFont(context, &font);
    ZNV_SetTextColor(context, 0x00FFFFFF);
    const ZNV_TextRequest request = Request("H");

    // Set bits of the glyph, counted from its bitmap.
    GLYPHMETRICS gm;
    MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    DWORD size = GetGlyphOutlineA(dc, 'H', GGO_BITMAP, &gm, 0, nullptr, &identity);
    std::vector<uint8_t> glyph(size == GDI_ERROR ? 0 : size);
    double setBits = 0;
    if (!glyph.empty() && GetGlyphOutlineA(dc, 'H', GGO_BITMAP, &gm, size, glyph.data(), &identity) != GDI_ERROR)
        for (uint8_t b : glyph)
            setBits += __builtin_popcount(b);
    if (setBits == 0)
        state.SkipWithError("no glyph");
    for (auto _ : state)
        ZNV_ExtTextOut(context, 0, 900, &request, &font);
    state.counters["per_pixel"] = benchmark::Counter(double(state.iterations()) * setBits,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ZNV_Release(context);
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
}
BENCHMARK(DeviceGlyphPerPixel)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

#ifndef _WIN32
// SetPixel as the device row writer calls it: within a pixel run on a
// memory DC holding a 32-bit DIB section, one run per 64 pixels (a row).
void SetPixelInRun(benchmark::State &state)
{
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 64;
    info.bmiHeader.biHeight = -64;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, dib);
    int y = 0;
    for (auto _ : state) {
        znvgdi_BeginPixelRun(dc);
        for (int x = 0; x < 64; ++x)
            benchmark::DoNotOptimize(SetPixel(dc, x, y, 0x123456));
        znvgdi_EndPixelRun();
        y = (y + 1) & 63;
    }
    state.counters["per_pixel"] = benchmark::Counter(double(state.iterations()) * 64,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
}
BENCHMARK(SetPixelInRun);
#endif

}  // namespace

int main(int argc, char **argv)
{
    UseStandardFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
