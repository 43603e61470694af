// Cost of the handle table on the per-glyph path: a DC lookup alone
// (GetObjectType), a lookup with the DC's lock (GetBkColor, SetPixel), on
// one thread and on several (each with its own DC, or all on one), and
// the object life cycle (CreateCompatibleDC + DeleteDC, SelectObject), and
// the code-page conversion that every glyph fetch makes.
//
// These calls touch no font, so the font set does not matter; it is fixed
// anyway (FONTCONFIG_FILE, or the standard set beside this program) so that
// the stock font of a new DC is the same everywhere.
//
//   build/<dir>/bench/platform_core_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"
#include "standard_fonts.h"

namespace {

// A FONTCONFIG_FILE of the caller's is kept.
void ChooseFonts()
{
    if (!getenv("FONTCONFIG_FILE"))
        UseStandardFonts();
}

HBITMAP MakeDib(int width, int height)
{
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

HDC gShared = nullptr;

void SharedSetup(const benchmark::State &)
{
    ChooseFonts();
    gShared = CreateCompatibleDC(nullptr);
}

void SharedTeardown(const benchmark::State &)
{
    DeleteDC(gShared);
    gShared = nullptr;
}

// A handle lookup and nothing else.
void BM_LookupOwnDC(benchmark::State &state)
{
    HDC dc = CreateCompatibleDC(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetObjectType(dc));
    DeleteDC(dc);
}
BENCHMARK(BM_LookupOwnDC)->ThreadRange(1, 8)->UseRealTime();

void BM_LookupSharedDC(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GetObjectType(gShared));
}
BENCHMARK(BM_LookupSharedDC)->ThreadRange(1, 8)->UseRealTime()->Setup(SharedSetup)->Teardown(SharedTeardown);

// A stale handle: the lookup that fails.
void BM_LookupStale(benchmark::State &state)
{
    HDC dc = CreateCompatibleDC(nullptr);
    DeleteDC(dc);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetObjectType(dc));
}
BENCHMARK(BM_LookupStale);

// Lookup plus the DC's own lock, as every attribute call takes it.
void BM_GetBkColorOwnDC(benchmark::State &state)
{
    HDC dc = CreateCompatibleDC(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetBkColor(dc));
    DeleteDC(dc);
}
BENCHMARK(BM_GetBkColorOwnDC)->ThreadRange(1, 8)->UseRealTime();

// One pixel, as the device row writer plots each set bit of a glyph.
void BM_SetPixel(benchmark::State &state)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = MakeDib(64, 64);
    HGDIOBJ stock = SelectObject(dc, dib);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SetPixel(dc, i & 63, (i >> 6) & 63, 0x123456));
        ++i;
    }
    SelectObject(dc, stock);
    DeleteObject(dib);
    DeleteDC(dc);
}
BENCHMARK(BM_SetPixel);

void BM_SelectBitmap(benchmark::State &state)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = MakeDib(4, 4);
    HGDIOBJ stock = GetCurrentObject(dc, OBJ_BITMAP);
    for (auto _ : state) {
        SelectObject(dc, dib);
        SelectObject(dc, stock);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    DeleteObject(dib);
    DeleteDC(dc);
}
BENCHMARK(BM_SelectBitmap);

void BM_CreateDeleteDC(benchmark::State &state)
{
    ChooseFonts();
    for (auto _ : state)
        DeleteDC(CreateCompatibleDC(nullptr));
}
BENCHMARK(BM_CreateDeleteDC)->ThreadRange(1, 4)->UseRealTime();

// One character of the ANSI code page to UTF-16, as each glyph fetch does.
void BM_AnsiCharToWide(benchmark::State &state)
{
    WCHAR wide[2];
    const char text[] = "g";
    for (auto _ : state)
        benchmark::DoNotOptimize(MultiByteToWideChar(CP_ACP, 0, text, 1, wide, 2));
}
BENCHMARK(BM_AnsiCharToWide);

void BM_Utf8LineToWide(benchmark::State &state)
{
    WCHAR wide[64];
    const char text[] = "The quick brown fox jumps over the lazy dog \xC3\xA9\xE2\x82\xAC";
    for (auto _ : state)
        benchmark::DoNotOptimize(MultiByteToWideChar(CP_UTF8, 0, text, int(sizeof text - 1), wide, 64));
    state.SetBytesProcessed(state.iterations() * int64_t(sizeof text - 1));
}
BENCHMARK(BM_Utf8LineToWide);

}  // namespace

BENCHMARK_MAIN();
