// The one-bit rasterising of turning text alone: the 30 characters with
// ink of the paragraph in DejaVu Sans, hinted for the mono target, under 16
// angles 0.05 radians apart (the turning job's step), placed in their
// boxes beforehand, each rasterised into a cleared bitmap by FreeType's
// FT_Outline_Get_Bitmap or by the platform's own rasteriser, which makes
// the same bits. "glyph_time" is one rasterisation.
//
//   build/<dir>/bench/mono_raster_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include "paragraph.h"
#include "platform/fonts/mono_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace {

// A turned outline shifted so that its pixel box starts at 0,0, with the bitmap size it needs.
// Copies share the outline's point arrays, and nothing here frees them.
struct Placed {
    FT_Outline outline{};
    unsigned width = 0, rows = 0;
    int pitch = 0;
};

struct Glyphs {
    FT_Library library = nullptr;
    std::vector<Placed> placed;
};

// Builds the outlines for one pixel size at the first call and keeps them for the life of the
// process. px indexes the array, so it must stay within 0 to 63. A set library marks the slot as
// tried: if the font fails to load, placed stays empty and later calls return it just as empty.
Glyphs &Made(int px)
{
    static Glyphs made[64];
    Glyphs &g = made[px];
    if (g.library)
        return g;
    FT_Init_FreeType(&g.library);
    FT_Face face;
    if (FT_New_Face(g.library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face) ||
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(px)))
        return g;
    std::set<char> characters;
    for (const char *p = kParagraph; *p; ++p)
        if (*p != ' ' && *p != '\n')
            characters.insert(*p);
    for (int step = 0; step < 16; ++step) {
        const double r = 0.05 * (step + 1);
        const FT_Fixed c = FT_Fixed(std::lround(std::cos(r) * 65536.0));
        const FT_Fixed s = FT_Fixed(std::lround(std::sin(r) * 65536.0));
        // Counter-clockwise, y pointing up, in 16.16 fixed point: the first step, 0.05, gives c =
        // 65454 and s = 3275.
        const FT_Matrix turn{c, -s, s, c};
        for (char ch : characters) {
            if (FT_Load_Char(face, FT_ULong(uint8_t(ch)), FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) ||
                face->glyph->outline.n_points == 0)
                continue;
            const FT_Outline &src = face->glyph->outline;
            Placed p;
            // The next FT_Load_Char overwrites the face's glyph slot, so each outline needs points
            // of its own.
            FT_Outline_New(g.library, FT_UInt(src.n_points), src.n_contours, &p.outline);
            FT_Outline_Copy(&src, &p.outline);
            FT_Outline_Transform(&p.outline, &turn);
            FT_BBox box;
            FT_Outline_Get_CBox(&p.outline, &box);
            // Coordinates are 26.6, so the mask rounds down to a whole pixel, negatives too: -70
            // becomes -128. A shift by whole pixels keeps the outline's subpixel position.
            box.xMin &= -64;
            box.yMin &= -64;
            FT_Outline_Translate(&p.outline, -box.xMin, -box.yMin);
            // With xMin at -128, an xMax of 500 rounds up to 512, and 640 >> 6 gives 10 pixels.
            p.width = unsigned(((box.xMax + 63) & -64) - box.xMin) >> 6;
            p.rows = unsigned(((box.yMax + 63) & -64) - box.yMin) >> 6;
            // Rows are padded to 32 bits: 10 pixels take 4 bytes, 33 take 8.
            p.pitch = int((p.width + 31) / 32 * 4);
            g.placed.push_back(p);
        }
    }
    FT_Done_Face(face);
    return g;
}

template <bool Platform>
void BM_MonoRaster(benchmark::State &state)
{
    Glyphs &g = Made(int(state.range(0)));
    if (g.placed.empty()) {
        state.SkipWithError("DejaVu Sans is missing");
        return;
    }
    std::vector<uint8_t> bits(64 * 1024);
    for (auto _ : state) {
        for (Placed &p : g.placed) {
            // Only the bytes this glyph covers are cleared, and both variants pay for it within
            // the timed loop.
            std::memset(bits.data(), 0, size_t(p.pitch) * p.rows);
            if (Platform) {
                znvgdi::RasteriseSmallMono(p.outline, p.width, p.rows, p.pitch, bits.data());
            } else {
                // A positive pitch puts the top row first in the buffer.
                FT_Bitmap bitmap{};
                bitmap.width = p.width;
                bitmap.rows = p.rows;
                bitmap.pitch = p.pitch;
                bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
                bitmap.buffer = bits.data();
                FT_Outline_Get_Bitmap(g.library, &p.outline, &bitmap);
            }
            benchmark::DoNotOptimize(bits.data());
        }
    }
    // Inverting the rate gives seconds per glyph: 480 outlines in 240 us print as 500ns.
    state.counters["glyph_time"] = benchmark::Counter(double(state.iterations() * g.placed.size()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_MonoRaster<false>)->Name("mono_raster/freetype")->Arg(8)->Arg(12)->Arg(16)->Arg(24)->Arg(48);
BENCHMARK(BM_MonoRaster<true>)->Name("mono_raster/platform")->Arg(8)->Arg(12)->Arg(16)->Arg(24)->Arg(48);

}  // namespace

BENCHMARK_MAIN();
