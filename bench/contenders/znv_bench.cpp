// znv doing the contenders' job, through its public interface only: the
// one-call ZNV_DrwText every frame, and ZNV_CreateFont once with
// ZNV_ExtTextOut every frame. Besides the job: context creation and release,
// the paragraph's extent, each pixel format, and the peak memory of a long
// run over many glyphs, sizes and angles.
//
// The font set is fixed: FONTCONFIG_FILE is set before the first call, from
// ZNV_BENCH_FONTCONFIG in the environment or else the build's standard set.
#include <znv.h>
#include <znvgdi_testing.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "job.h"
#include "report.h"

namespace {

using job::Case;
using job::Frame;
using job::Turn;

ZNV_FontDesc DejaVuSans(int px)
{
    ZNV_FontDesc font = {};
    font.height = -px;  // em height in pixels; lines then stack upwards by px
    font.weight = 400;
    std::strcpy(font.faceName, "DejaVu Sans");
    return font;
}

ZNV_TextRequest Paragraph()
{
    ZNV_TextRequest request = {};
    request.text = kParagraph;
    request.length = kParagraphLength;
    request.bkMode = TRANSPARENT;
    request.textColor = job::kInk;
    request.direction = ZNV_DIR_LEFT_TO_RIGHT;
    return request;
}

// A 32-bit target over the whole frame: columns 0..width and rows
// 0..height-2 receive pixels, so these bounds open all 1024 x 1024.
ZNV_BitmapTarget Target(Frame &frame, const Case &c)
{
    ZNV_BitmapTarget target = {};
    target.format = ZNV_FORMAT_32BPP;
    target.width = job::kSide - 1;
    target.height = job::kSide + 1;
    target.stride = job::kSide;
    target.pixels = frame.pixels.data();
    target.angle = c.turn == Turn::Rotated ? job::kRotatedAngle : 0.0;
    target.rotationStep = c.turn == Turn::Turning ? job::kTurnStep : 0.0;
    return target;
}

struct Session {
    ZNV_Context *context = ZNV_Initialize();
    ~Session() { ZNV_Release(context); }
};

int StartX(const Case &c)
{
    return int(job::StartPoint(c.turn).x);
}
int StartY(const Case &c)
{
    return int(job::StartPoint(c.turn).y);
}

void DrwText(benchmark::State &state, Case c)
{
    Frame frame;
    ZNV_BitmapTarget target = Target(frame, c);
    Session session;
    ZNV_SetDevice(session.context, nullptr, 0, &target, 0);
    ZNV_FontDesc font = DejaVuSans(c.px);
    const ZNV_TextRequest request = Paragraph();
    for (auto _ : state)
        ZNV_DrwText(&request, StartX(c), StartY(c), session.context, &font);
    frame.Clear();
    if (ZNV_DrwText(&request, StartX(c), StartY(c), session.context, &font) != 0)
        state.SkipWithError("ZNV_DrwText failed");
    job::Report(state, frame.Ink());
}

void ExtTextOut(benchmark::State &state, Case c)
{
    Frame frame;
    ZNV_BitmapTarget target = Target(frame, c);
    Session session;
    ZNV_SetDevice(session.context, nullptr, 0, &target, 0);
    ZNV_FontDesc font = DejaVuSans(c.px);
    if (ZNV_CreateFont(session.context, &font) != 0)
        state.SkipWithError("ZNV_CreateFont failed");
    ZNV_SetTextColor(session.context, job::kInk);
    const ZNV_TextRequest request = Paragraph();
    for (auto _ : state)
        ZNV_ExtTextOut(session.context, StartX(c), StartY(c), &request, &font);
    frame.Clear();
    ZNV_ExtTextOut(session.context, StartX(c), StartY(c), &request, &font);
    job::Report(state, frame.Ink());
}

// Threads that each draw the 16 px job with their own context, target and
// frame: glyphs a second over all threads. Font creation shares the
// process's saved object, so the set-up runs one thread at a time.
void ThreadsExtTextOut(benchmark::State &state)
{
    static std::mutex setup;
    const Case c = job::CaseNamed("16px_unrotated");
    Frame frame;
    ZNV_BitmapTarget target = Target(frame, c);
    ZNV_FontDesc font = DejaVuSans(c.px);
    std::unique_ptr<Session> session;
    {
        std::lock_guard<std::mutex> lock(setup);
        session.reset(new Session);
        ZNV_SetDevice(session->context, nullptr, 0, &target, 0);
        if (ZNV_CreateFont(session->context, &font) != 0)
            state.SkipWithError("ZNV_CreateFont failed");
        ZNV_SetTextColor(session->context, job::kInk);
    }
    const ZNV_TextRequest request = Paragraph();
    for (auto _ : state)
        ZNV_ExtTextOut(session->context, StartX(c), StartY(c), &request, &font);
    state.SetItemsProcessed(state.iterations() * ParagraphInkGlyphs());
    std::lock_guard<std::mutex> lock(setup);
    session.reset();
}

int CALLBACK CountFont(ZNV_FontDesc *, LPARAM count)
{
    ++*reinterpret_cast<long *>(count);
    return 1;
}

void InitializeRelease(benchmark::State &state)
{
    for (auto _ : state) {
        ZNV_Context *context = ZNV_Initialize();
        benchmark::DoNotOptimize(context);
        ZNV_Release(context);
    }
    // Enumeration goes through the active DC, so count with a target bound.
    Frame frame;
    ZNV_BitmapTarget target = Target(frame, job::CaseNamed("16px_unrotated"));
    Session session;
    ZNV_SetDevice(session.context, nullptr, 0, &target, 0);
    long fonts = 0;
    ZNV_EnumFonts(session.context, nullptr, CountFont, reinterpret_cast<LPARAM>(&fonts));
    state.counters["fonts_reported"] = double(fonts);
}

void TextExtent(benchmark::State &state, int px)
{
    Frame frame;
    ZNV_BitmapTarget target = Target(frame, job::CaseNamed("16px_unrotated"));
    Session session;
    ZNV_SetDevice(session.context, nullptr, 0, &target, 0);
    ZNV_FontDesc font = DejaVuSans(px);
    ZNV_CreateFont(session.context, &font);
    SIZE extent = {};
    for (auto _ : state) {
        if (ZNV_GetTextExtent(session.context, kParagraph, &extent) != 0) {
            state.SkipWithError("ZNV_GetTextExtent failed");
            break;
        }
        benchmark::DoNotOptimize(extent);
    }
    state.counters["width"] = double(extent.cx);
    state.counters["height"] = double(extent.cy);
}

// The 16 px unrotated job in each pixel format, on a buffer of that format.
void PixelFormat(benchmark::State &state, int format)
{
    const int side = job::kSide;
    int stride = 0;  // bytes for codes 1, 2, 4; 32-bit words for 16, 32
    size_t bytes = 0;
    switch (format) {
    case ZNV_FORMAT_1BPP:
        stride = side / 8;
        bytes = size_t(stride) * side;
        break;
    case ZNV_FORMAT_8BPP:
        stride = side;
        bytes = size_t(stride) * side;
        break;
    case ZNV_FORMAT_24BPP:
        stride = side * 3;
        bytes = size_t(stride) * side;
        break;
    default:
        stride = side;
        bytes = size_t(stride) * side * 4;
        break;
    }
    std::vector<uint32_t> memory((bytes + 3) / 4, 0u);
    const Case c = job::CaseNamed("16px_unrotated");
    ZNV_BitmapTarget target = {};
    target.format = format;
    target.width = side - 1;
    target.height = side + 1;
    target.stride = stride;
    target.pixels = memory.data();
    Session session;
    ZNV_SetDevice(session.context, nullptr, 0, &target, 0);
    ZNV_FontDesc font = DejaVuSans(c.px);
    ZNV_CreateFont(session.context, &font);
    ZNV_SetTextColor(session.context, job::kInk);
    const ZNV_TextRequest request = Paragraph();
    for (auto _ : state)
        ZNV_ExtTextOut(session.context, StartX(c), StartY(c), &request, &font);
    std::fill(memory.begin(), memory.end(), 0u);
    ZNV_ExtTextOut(session.context, StartX(c), StartY(c), &request, &font);
    // Ink as touched bits (1 bpp) or non-zero bytes / pixels.
    long ink = 0;
    const uint8_t *p = reinterpret_cast<const uint8_t *>(memory.data());
    if (format == ZNV_FORMAT_1BPP) {
        for (size_t i = 0; i < bytes; ++i)
            ink += __builtin_popcount(p[i]);
    } else if (format == ZNV_FORMAT_8BPP) {
        for (size_t i = 0; i < bytes; ++i)
            ink += p[i] != 0;
    } else if (format == ZNV_FORMAT_24BPP) {
        for (size_t i = 0; i < bytes; i += 3)
            ink += (p[i] | p[i + 1] | p[i + 2]) != 0;
    } else {
        for (uint32_t v : memory)
            ink += (v & 0x00FFFFFFu) != 0;
    }
    job::Report(state, ink);
}

long MaxRssKiB()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A long run that keeps asking the platform for glyphs it has not made yet:
// every printable code of the ANSI code page, in DejaVu Sans at twelve sizes
// from 12 to 100 px, turning by a step that never repeats a matrix. The
// peak resident size must level off, and the platform's glyph cache must end
// within its bound. Run it in a process of its own
// (--benchmark_filter=znv/memory) for a clean peak.
void LongRunMemory(benchmark::State &state)
{
    std::string text;
    for (int code = 0x21; code <= 0xFF; ++code)
        if (code < 0x7F || code > 0xA0)
            text += char(code);
    Frame frame;
    ZNV_BitmapTarget target = Target(frame, job::CaseNamed("16px_turning"));
    target.rotationStep = 0.0137;
    ZNV_TextRequest request = Paragraph();
    request.text = text.c_str();
    request.length = int32_t(text.size());
    const long before = MaxRssKiB();
    long halfway = 0;
    long glyphs = 0;
    for (auto _ : state) {
        Session session;
        ZNV_SetDevice(session.context, nullptr, 0, &target, 0);
        const int frames = int(state.range(0));
        for (int f = 0; f < frames; ++f) {
            ZNV_FontDesc font = DejaVuSans(12 + 8 * (f % 12));
            ZNV_CreateFont(session.context, &font);
            ZNV_SetTextColor(session.context, job::kInk);
            ZNV_ExtTextOut(session.context, 512, 512, &request, &font);
            glyphs += request.length;
            if (f == frames / 2)
                halfway = MaxRssKiB();
        }
    }
    const long after = MaxRssKiB();
    ZNVGDI_GlyphCacheStats cache = {};
    znvgdi_GetGlyphCacheStats(&cache);
    if (cache.bytes > cache.capacity)
        state.SkipWithError("the glyph cache holds more than its bound");
    state.counters["cache_kib"] = double(cache.bytes) / 1024.0;
    state.counters["cache_bound_kib"] = double(cache.capacity) / 1024.0;
    state.counters["cache_evicted"] = double(cache.evicted);
    state.counters["rss_before_kib"] = double(before);
    state.counters["rss_halfway_kib"] = double(halfway);
    state.counters["rss_peak_kib"] = double(after);
    state.counters["glyphs_drawn"] = double(glyphs);
}

void RegisterAll()
{
    for (const Case &c : job::Cases()) {
        benchmark::RegisterBenchmark((std::string("znv-ExtTextOut/") + c.name).c_str(), ExtTextOut, c);
        benchmark::RegisterBenchmark((std::string("znv-DrwText/") + c.name).c_str(), DrwText, c);
    }
    benchmark::RegisterBenchmark("znv-threads/16px_unrotated", ThreadsExtTextOut)
        ->Threads(1)
        ->Threads(8)
        ->UseRealTime();
    benchmark::RegisterBenchmark("znv/initialize_release", InitializeRelease)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("znv/text_extent_16px", TextExtent, 16);
    benchmark::RegisterBenchmark("znv/text_extent_48px", TextExtent, 48);
    for (int format : {1, 2, 4, 16, 32})
        benchmark::RegisterBenchmark((std::string("znv-format/16px_unrotated_format") + std::to_string(format)).c_str(),
                                     PixelFormat, format);
    benchmark::RegisterBenchmark("znv/memory_long_run", LongRunMemory)
        ->Arg(5300)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char **argv)
{
    const char *config = std::getenv("ZNV_BENCH_FONTCONFIG");
    setenv("FONTCONFIG_FILE", config && *config ? config : ZNV_BENCH_FONTCONFIG, 1);
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
