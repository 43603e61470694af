// Cost of drawing per drawn glyph: ZNV_ExtTextOut of the shared 1,200-byte
// paragraph into a 1024 x 1024 32-bit frame buffer, in DejaVu Sans at 16 and
// 48 px, unrotated and at 30 degrees; ZNV_DrwText (which creates the font at
// every call) on the same paragraph; and the floor, a loop that only writes
// the same glyph bitmaps, fetched beforehand, at the same places.
//
// The font set is fixed: FONTCONFIG_FILE comes from ZNV_BENCH_FONTCONFIG, or
// else the build's standard set beside this program (../fontsets/standard).
//
//   build/<dir>/bench/draw_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "context/context.h"
#include "paragraph.h"
#include "raster/glyph_writer.h"
#include "standard_fonts.h"

namespace {

const int SIDE = 1024;
const COLORREF INK = 0x00FFFFFF;

// ZNV_BENCH_FONTCONFIG names another set.
void ChooseFonts()
{
    if (const char *conf = getenv("ZNV_BENCH_FONTCONFIG"))
        setenv("FONTCONFIG_FILE", conf, 1);
    else
        UseStandardFonts();
}

struct Job {
    int px;
    double angle;
};

struct Frame {
    std::vector<uint32_t> pixels = std::vector<uint32_t>((size_t)SIDE * SIDE, 0u);
    ZNV_BitmapTarget target;
    explicit Frame(double angle)
    {
        memset(&target, 0, sizeof target);
        target.format = ZNV_FORMAT_32BPP;
        target.width = SIDE - 1;   // columns 0..width
        target.height = SIDE + 1;  // rows 0..height-2
        target.stride = SIDE;
        target.angle = angle;
        target.pixels = pixels.data();
    }
};

ZNV_FontDesc Font(int px)
{
    ZNV_FontDesc font;
    memset(&font, 0, sizeof font);
    font.height = -px;  // em height; lines then stack upwards
    font.weight = 400;
    strcpy(font.faceName, "DejaVu Sans");
    return font;
}

ZNV_TextRequest Paragraph()
{
    ZNV_TextRequest request;
    memset(&request, 0, sizeof request);
    request.text = kParagraph;
    request.length = kParagraphLength;
    request.bkMode = TRANSPARENT;
    request.textColor = INK;
    return request;
}

// Lines stack upwards from near the bottom left; rotated text starts
// further right so that more of it stays on the frame.
int StartX(const Job &job)
{
    return job.angle == 0.0 ? 8 : 200;
}
int StartY(const Job &)
{
    return 1000;
}

struct Session {
    ZNV_Context *context = nullptr;
    Frame frame;
    ZNV_FontDesc font;
    explicit Session(const Job &job) : frame(job.angle), font(Font(job.px))
    {
        context = ZNV_Initialize();
        ZNV_SetDevice(context, nullptr, 0, &frame.target, 0);
    }
    ~Session() { ZNV_Release(context); }
};

void PerGlyph(benchmark::State &state)
{
    // Seconds per drawn glyph, printed with its SI prefix (e.g. 250ns).
    state.counters["per_glyph"] = benchmark::Counter((double)state.iterations() * ParagraphInkGlyphs(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ExtTextOut(benchmark::State &state, Job job)
{
    Session s(job);
    if (ZNV_CreateFont(s.context, &s.font) != 0) {
        state.SkipWithError("no font");
        return;
    }
    ZNV_SetTextColor(s.context, INK);
    const ZNV_TextRequest request = Paragraph();
    for (auto _ : state)
        ZNV_ExtTextOut(s.context, StartX(job), StartY(job), &request, &s.font);
    PerGlyph(state);
}

void DrwText(benchmark::State &state, Job job)
{
    Session s(job);
    const ZNV_TextRequest request = Paragraph();
    for (auto _ : state)
        if (ZNV_DrwText(&request, StartX(job), StartY(job), s.context, &s.font) != 0) {
            state.SkipWithError("ZNV_DrwText failed");
            break;
        }
    PerGlyph(state);
}

// One glyph as the floor writes it: its bitmap and where its rows go.
struct Placed {
    std::vector<uint8_t> bits;
    int32_t rows;
    int32_t rowBytes;
    int32_t startRow;
    int32_t column;
};

// The paragraph's glyphs fetched once, at the places the walk puts them
// (orientation 0: pen + cell increment, line n at pitch n along (sin, cos)).
std::vector<Placed> Prerasterise(ZNV_Context *context, const Job &job)
{
    std::vector<Placed> glyphs;
    HDC dc = ActiveDC(context);
    const double c = cos(job.angle), s = sin(job.angle);
    MAT2 m;
    auto fixed = [](double v) {
        int32_t n = (int32_t)(v * 65536.0);
        FIXED f;
        f.fract = (WORD)(n & 0xFFFF);
        f.value = (SHORT)(n >> 16);
        return f;
    };
    m.eM11 = fixed(c);
    m.eM12 = fixed(s);
    m.eM21 = fixed(-s);
    m.eM22 = fixed(c);
    int32_t x = StartX(job), y = StartY(job), line = 0;
    const int32_t pitch = -job.px;
    for (const char *p = kParagraph; *p; ++p) {
        if (*p == '\n') {
            ++line;
            x = StartX(job) + (int32_t)((pitch * (double)(float)s) * line);
            y = StartY(job) + (int32_t)((pitch * (double)(float)c) * line);
            continue;
        }
        GLYPHMETRICS gm;
        DWORD size = GetGlyphOutlineA(dc, (unsigned char)*p, GGO_BITMAP, &gm, 0, nullptr, &m);
        if (size != GDI_ERROR && size > 0) {
            Placed g;
            g.bits.resize(size);
            GetGlyphOutlineA(dc, (unsigned char)*p, GGO_BITMAP, &gm, size, g.bits.data(), &m);
            g.rows = (int32_t)gm.gmBlackBoxY;
            g.rowBytes = (int32_t)(((gm.gmBlackBoxX + 31) >> 5) * 4);
            g.startRow = y + g.rows - gm.gmptGlyphOrigin.y;
            g.column = x + gm.gmptGlyphOrigin.x;
            glyphs.push_back(std::move(g));
        }
        x += gm.gmCellIncX;
        y += gm.gmCellIncY;
    }
    return glyphs;
}

void Floor(benchmark::State &state, Job job)
{
    Session s(job);
    if (ZNV_CreateFont(s.context, &s.font) != 0) {
        state.SkipWithError("no font");
        return;
    }
    const std::vector<Placed> glyphs = Prerasterise(s.context, job);
    const ZNV_BitmapTarget &target = s.frame.target;
    const RasterState raster = PrepareRaster(&target, 0, INK);
    auto blit = [&] {
        for (const Placed &g : glyphs) {
            const GlyphImage image = {g.bits.data(), g.rows, g.rowBytes, g.startRow, -1, g.column, false, nullptr};
            WriteGlyph(&raster, &image);
        }
    };
    for (auto _ : state) {
        blit();
        benchmark::ClobberMemory();
    }
    PerGlyph(state);

    // The floor is only a floor if it writes what the draw writes.
    Session drawn(job);
    ZNV_CreateFont(drawn.context, &drawn.font);
    ZNV_SetTextColor(drawn.context, INK);
    const ZNV_TextRequest request = Paragraph();
    ZNV_ExtTextOut(drawn.context, StartX(job), StartY(job), &request, &drawn.font);
    std::fill(s.frame.pixels.begin(), s.frame.pixels.end(), 0u);
    blit();
    state.counters["same_pixels"] = drawn.frame.pixels == s.frame.pixels ? 1 : 0;
}

void Register()
{
    const double thirty = 3.14159265358979323846 / 6.0;
    const Job jobs[] = {{16, 0.0}, {16, thirty}, {48, 0.0}, {48, thirty}};
    for (const Job &job : jobs) {
        std::string name = std::to_string(job.px) + "px" + (job.angle == 0.0 ? "" : "_30deg");
        benchmark::RegisterBenchmark(("Floor/" + name).c_str(), Floor, job);
        benchmark::RegisterBenchmark(("ExtTextOut/" + name).c_str(), ExtTextOut, job);
        benchmark::RegisterBenchmark(("DrwText/" + name).c_str(), DrwText, job);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    ChooseFonts();
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
