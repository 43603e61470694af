// stb_truetype (Debian's libstb): every glyph of every frame rasterised to
// 8-bit coverage and thresholded to one bit as it is blitted. stb_truetype
// has no hinting and its bitmap calls no rotation: unrotated cases only.
#include <stb/stb_truetype.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "job.h"
#include "report.h"
#include "mono_blit.h"

namespace {

using job::Case;
using job::Frame;

// Walks the paragraph byte by byte, taking each glyph from the font through a scratch buffer to
// the frame. The font is loaded and the scratch sized before timing starts. Each glyph overwrites
// the scratch, so it must be blitted before the next is made.
struct Stb {
    std::vector<unsigned char> file;
    stbtt_fontinfo font = {};
    float scale = 0.0f;
    std::vector<unsigned char> scratch;

    explicit Stb(int px)
    {
        std::ifstream in(job::kDejaVuSans, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The font info points into `file` rather than copying it, so the vector must stay
        // unchanged while the font is in use. An unopened file leaves it empty.
        if (file.empty() || !stbtt_InitFont(&font, file.data(), 0)) {
            std::fprintf(stderr, "cannot open %s\n", job::kDejaVuSans);
            std::abort();
        }
        scale = stbtt_ScaleForMappingEmToPixels(&font, float(px));
        // One byte a pixel for a box of two ems by two: 1,024 bytes at 16 px.
        scratch.resize(size_t(px) * px * 4);
    }
};

void Draw(Stb &stb, const Case &c, Frame &frame)
{
    int line = 0;
    job::Point origin = job::LineOrigin(c, 0.0, 0);
    double penX = origin.x;
    int baseline = int(std::lround(origin.y));
    for (const char *p = kParagraph; *p; ++p) {
        if (*p == '\n') {
            origin = job::LineOrigin(c, 0.0, ++line);
            penX = origin.x;
            baseline = int(std::lround(origin.y));
            continue;
        }
        const int code = uint8_t(*p);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&stb.font, code, &advance, &bearing);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&stb.font, code, stb.scale, stb.scale, &x0, &y0, &x1, &y1);
        const int width = x1 - x0, height = y1 - y0;
        // A space has an empty box and only moves the pen. A box too big for the scratch is
        // skipped rather than overrun, and the pen still advances.
        if (width > 0 && height > 0 && size_t(width) * height <= stb.scratch.size()) {
            stbtt_MakeCodepointBitmap(&stb.font, stb.scratch.data(), width, height, width, stb.scale, stb.scale, code);
            // Only the blit position is rounded; the pen keeps its fraction. Ten advances of 7.8
            // px end at 78, not the 80 that rounding each would give.
            job::BlitThreshold(frame, stb.scratch.data(), width, width, height, int(std::lround(penX)) + x0,
                               baseline + y0, job::kInk);
        }
        penX += advance * stb.scale;
    }
}

void StbTrueType(benchmark::State &state, Case c)
{
    Stb stb(c.px);
    Frame frame;
    for (auto _ : state)
        Draw(stb, c, frame);
    frame.Clear();
    Draw(stb, c, frame);
    job::Report(state, frame.Ink());
}

const bool registered = [] {
    for (const Case &c : job::Cases())
        if (c.turn == job::Turn::Unrotated)
            benchmark::RegisterBenchmark((std::string("stb_truetype/") + c.name).c_str(), StbTrueType, c);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
