// Cost of the frame-buffer row writers: ns per glyph row of 32 bits, for
// each format and direction, and bytes of ink written per second against
// the floor, a loop that stores the same pixels with no bit or clip tests.
//
// The rows are a fixed synthetic glyph of 64 rows of 4 bytes: ink in the
// first 20 columns, the last 12 columns fill bits, as a 20 px glyph's rows
// come from the platform; letter shapes, or noise. No fonts are involved.
//
//   build/<dir>/bench/writers_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <string.h>

#include <random>
#include <vector>

#include "raster/glyph_writer.h"
#include "raster/row_writers.h"

namespace {

const int kRows = 64;
const int kRowBytes = 4;
const int kColumns = 1024;
const COLORREF kColor = 0x00336699;

struct Glyph {
    std::vector<uint8_t> bits;  // kRows x kRowBytes
    int setBits = 0;
};

// Pattern 0: letter shapes (a ring and a stem, as in "ol"), whose rows
// change little from one to the next, as real glyph rows do. Pattern 1:
// noise at 40 % density, the worst case for branch prediction.
const Glyph &SyntheticGlyph(int pattern)
{
    static Glyph glyphs[2];
    Glyph &g = glyphs[pattern];
    if (!g.bits.empty())
        return g;
    g.bits.assign(kRows * kRowBytes, 0);
    std::mt19937 random(20261222);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 20; ++c) {
            bool ink;
            if (pattern == 0) {
                double dx = c - 7.5, dy = (r % 32) - 15.5;
                double d2 = dx * dx / 49.0 + dy * dy / 225.0;
                ink = (d2 <= 1.0 && d2 >= 0.55) || (c >= 16 && c <= 18);
            } else {
                ink = random() % 100 < 40;
            }
            if (ink) {
                g.bits[r * kRowBytes + c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
                ++g.setBits;
            }
        }
    return g;
}

// Bytes that one pixel of the format takes (format 1: one bit, counted 1/8).
double InkBytes(int32_t format)
{
    switch (format) {
    case 1: return 1.0 / 8;
    case 2: return 1;
    case 4: return 3;
    default: return 4;
    }
}

// Row stride in the format's own units: bytes, or words for 16 and 32.
int32_t StrideUnits(int32_t format)
{
    switch (format) {
    case 1: return kColumns / 8;
    case 2: return kColumns;
    case 4: return 3 * kColumns;
    default: return kColumns;
    }
}

size_t FrameBytes(int32_t format)
{
    size_t unit = format == 16 || format == 32 ? 4 : 1;
    return unit * StrideUnits(format) * kRows + 64;
}

// Time per row in ns: an inverted rate of rows, scaled from seconds.
void Report(benchmark::State &state, int32_t format, const Glyph &glyph)
{
    state.counters["ns_per_row"] = benchmark::Counter(kRows * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                        benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * glyph.setBits * InkBytes(format)));
}

// The writer on every row of the glyph, from a column in the middle.
void BM_Writer(benchmark::State &state)
{
    const int32_t format = static_cast<int32_t>(state.range(0));
    const bool mirrored = state.range(1) != 0;
    const Glyph &glyph = SyntheticGlyph(static_cast<int>(state.range(2)));
    std::vector<uint8_t> frame(FrameBytes(format), 0);
    ZNV_BitmapTarget target;
    memset(&target, 0, sizeof target);
    target.format = format;
    target.width = kColumns - 1;
    target.stride = StrideUnits(format);
    target.pixels = frame.data();
    auto writer = mirrored ? WriteRowMirrored : WriteRowForward;
    const RasterState raster = PrepareRaster(&target, mirrored ? 1 : 0, kColor);
    const int32_t start = kColumns / 2;
    for (auto _ : state) {
        for (int r = 0; r < kRows; ++r) {
            int32_t cursor = start;
            writer(&raster, &glyph.bits[r * kRowBytes], &cursor, r * target.stride, kRowBytes);
            benchmark::DoNotOptimize(cursor);
        }
        benchmark::ClobberMemory();
    }
    Report(state, format, glyph);
}

// The raster state of a frame one row taller than the glyph, for the
// benchmarks of whole glyphs.
RasterState GlyphFrameRaster(int32_t format, bool mirrored, std::vector<uint8_t> &frame)
{
    ZNV_BitmapTarget target;
    memset(&target, 0, sizeof target);
    target.format = format;
    target.width = kColumns - 1;
    target.height = kRows + 1;
    target.stride = StrideUnits(format);
    target.pixels = frame.data();
    return PrepareRaster(&target, mirrored ? 1 : 0, kColor);
}

// The glyph writer on the whole glyph, wholly inside the target: the path
// that unclipped glyphs take.
void BM_Glyph(benchmark::State &state)
{
    const int32_t format = static_cast<int32_t>(state.range(0));
    const bool mirrored = state.range(1) != 0;
    const Glyph &glyph = SyntheticGlyph(static_cast<int>(state.range(2)));
    std::vector<uint8_t> frame(FrameBytes(format), 0);
    const RasterState raster = GlyphFrameRaster(format, mirrored, frame);
    // Bottom row to row kRows - 1, upwards, as orientation 0 places it.
    const GlyphImage image = {glyph.bits.data(), kRows, kRowBytes, kRows - 1, -1, kColumns / 2, false, nullptr};
    for (auto _ : state) {
        WriteGlyph(&raster, &image);
        benchmark::ClobberMemory();
    }
    Report(state, format, glyph);
}

// The ink list of the first `rows` rows, as the platform keeps it after a
// small glyph's bitmap, with no stores (their three counts 0): the writer
// stores one pixel a listed bit.
std::vector<uint8_t> InkList(const Glyph &glyph, int rows)
{
    std::vector<uint8_t> counts, indices;
    for (int r = 0; r < rows; ++r) {
        counts.push_back(0);
        for (int i = 0; i < 8 * kRowBytes; ++i)
            if (glyph.bits[r * kRowBytes + i / 8] & (0x80 >> (i % 8))) {
                ++counts.back();
                indices.push_back(static_cast<uint8_t>(i));
            }
    }
    std::vector<uint8_t> list = {static_cast<uint8_t>(rows), static_cast<uint8_t>(indices.size()),
                                 static_cast<uint8_t>(indices.size() >> 8)};
    list.insert(list.end(), counts.begin(), counts.end());
    list.insert(list.end(), indices.begin(), indices.end());
    list.insert(list.end(), 6, 0);
    return list;
}

// The glyph writer on a 16-row glyph wholly inside (the first 16 rows),
// from its bits or from its ink list: the path of small glyphs.
void BM_SmallGlyph(benchmark::State &state)
{
    const int kSmallRows = 16;
    const int32_t format = static_cast<int32_t>(state.range(0));
    const bool mirrored = state.range(1) != 0;
    const Glyph &glyph = SyntheticGlyph(static_cast<int>(state.range(2)));
    const std::vector<uint8_t> ink = InkList(glyph, kSmallRows);
    std::vector<uint8_t> frame(FrameBytes(format), 0);
    const RasterState raster = GlyphFrameRaster(format, mirrored, frame);
    const GlyphImage image = {glyph.bits.data(),
                              kSmallRows,
                              kRowBytes,
                              kSmallRows - 1,
                              -1,
                              kColumns / 2,
                              false,
                              state.range(3) ? ink.data() : nullptr};
    for (auto _ : state) {
        WriteGlyph(&raster, &image);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_glyph"] = benchmark::Counter(1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

// The floor: the same pixels stored from a list made beforehand.
void BM_Floor(benchmark::State &state)
{
    const int32_t format = static_cast<int32_t>(state.range(0));
    const Glyph &glyph = SyntheticGlyph(static_cast<int>(state.range(2)));
    std::vector<uint8_t> frame(FrameBytes(format), 0);
    const uint32_t stride = static_cast<uint32_t>(StrideUnits(format));
    // Where each set pixel goes: a bit index for format 1, else a byte offset.
    std::vector<uint32_t> places;
    for (uint32_t r = 0; r < kRows; ++r)
        for (uint32_t c = 0; c < 8 * kRowBytes; ++c)
            if (glyph.bits[r * kRowBytes + c / 8] & (0x80 >> (c % 8))) {
                uint32_t column = kColumns / 2 + c;
                switch (format) {
                case 1: places.push_back(r * stride * 8 + column); break;
                case 2: places.push_back(r * stride + column); break;
                case 4: places.push_back(r * stride + 3 * column); break;
                default: places.push_back(4 * (r * stride + column)); break;
                }
            }
    uint8_t *base = frame.data();
    const uint32_t color = kColor;
    for (auto _ : state) {
        switch (format) {
        case 1:
            for (uint32_t p : places)
                base[p >> 3] |= static_cast<uint8_t>(0x80u >> (p & 7));
            break;
        case 2:
            for (uint32_t p : places)
                base[p] = static_cast<uint8_t>(color);
            break;
        case 4:
            for (uint32_t p : places) {
                base[p] = 0x99;
                base[p + 1] = 0x66;
                base[p + 2] = 0x33;
            }
            break;
        default:
            for (uint32_t p : places)
                memcpy(base + p, &color, 4);
            break;
        }
        benchmark::ClobberMemory();
    }
    Report(state, format, glyph);
}

void Formats(benchmark::internal::Benchmark *b, bool directions)
{
    for (int64_t pattern = 0; pattern <= 1; ++pattern)
        for (int64_t format : {1, 2, 4, 16, 32})
            for (int64_t mirrored = 0; mirrored <= (directions ? 1 : 0); ++mirrored)
                b->Args({format, mirrored, pattern});
}

BENCHMARK(BM_Writer)
    ->Apply([](benchmark::internal::Benchmark *b) { Formats(b, true); })
    ->ArgNames({"format", "mirrored", "noise"});
BENCHMARK(BM_Glyph)
    ->Apply([](benchmark::internal::Benchmark *b) { Formats(b, true); })
    ->ArgNames({"format", "mirrored", "noise"});
BENCHMARK(BM_SmallGlyph)
    ->Apply([](benchmark::internal::Benchmark *b) {
        for (int64_t pattern = 0; pattern <= 1; ++pattern)
            for (int64_t format : {1, 2, 4, 32})
                for (int64_t ink = 0; ink <= 1; ++ink)
                    b->Args({format, 0, pattern, ink});
    })
    ->ArgNames({"format", "mirrored", "noise", "ink"});
BENCHMARK(BM_Floor)
    ->Apply([](benchmark::internal::Benchmark *b) { Formats(b, false); })
    ->ArgNames({"format", "mirrored", "noise"});

}  // namespace

BENCHMARK_MAIN();
