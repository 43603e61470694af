// FreeType as a host would use it without znv: directly (load and render
// every glyph of every frame, no cache), through its cache subsystem, and the
// floor: the same bitmaps rendered before the timing and only blitted.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_MODULE_H

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "job.h"
#include "report.h"
#include "mono_blit.h"
#include "zeroing_memory.h"

namespace {

using job::Case;
using job::Frame;
using job::Turn;

// Draws the same paragraph with FreeType in three ways and times each over the job's cases.
// WalkFreeType loads, renders and places every glyph of a frame and hands it to a sink: the direct
// run blits it at once, while the floor stores it before the timing and only replays it. The
// cached run has its own loop with a whole-pixel pen and serves unrotated cases alone. After the
// timing each of these clears its frame and draws once more to report the ink. Matrices go through
// ToFixed, which rounds to 16.16, so 0.5 becomes 32768.
FT_Fixed ToFixed(double v)
{
    return FT_Fixed(std::lround(v * 65536.0));
}

// One FreeType face at one pixel size.
struct Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // Aborts if any step fails, so a constructed Face can be used without checks. The width of 0
    // makes FreeType use the height for both.
    explicit Face(int px)
    {
        if (FT_Init_FreeType(&library) || FT_New_Face(library, job::kDejaVuSans, 0, &face) ||
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(px))) {
            std::fprintf(stderr, "cannot open %s\n", job::kDejaVuSans);
            std::abort();
        }
    }
    ~Face()
    {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    Face(const Face &) = delete;
    Face &operator=(const Face &) = delete;
};

// Lays out one frame with FreeType's own load and mono render, handing each
// rendered glyph and its frame position to `sink`.
template <class Sink>
void WalkFreeType(FT_Face face, const Case &c, double a, Sink &&sink)
{
    FT_Matrix m = {ToFixed(std::cos(a)), ToFixed(-std::sin(a)), ToFixed(std::sin(a)), ToFixed(std::cos(a))};
    // The transform stays on the face between loads, so an unrotated frame must pass null to drop
    // the one set by an earlier frame.
    FT_Set_Transform(face, a == 0.0 ? nullptr : &m, nullptr);
    int line = 0;
    job::Point pen = job::LineOrigin(c, a, 0);
    for (const char *p = kParagraph; *p; ++p) {
        if (*p == '\n') {
            pen = job::LineOrigin(c, a, ++line);
            continue;
        }
        // A character that fails to load is left out and does not advance the pen.
        if (FT_Load_Char(face, FT_ULong(uint8_t(*p)), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO))
            continue;
        FT_GlyphSlot g = face->glyph;
        // The bitmap belongs to the face's glyph slot and is overwritten by the next load, so a
        // sink must use or copy it before it returns.
        sink(g->bitmap, int(std::lround(pen.x)) + g->bitmap_left, int(std::lround(pen.y)) - g->bitmap_top);
        // Advances are in 1/64 pixel: 640 moves the pen by 10. The pen keeps its fraction and is
        // rounded only for placing, and y is subtracted because FreeType's axis points up.
        pen.x += g->advance.x / 64.0;
        pen.y -= g->advance.y / 64.0;
    }
}

void DrawDirect(FT_Face face, const Case &c, double a, Frame &frame)
{
    WalkFreeType(face, c, a, [&](const FT_Bitmap &b, int x, int y) {
        job::BlitMono(frame, b.buffer, b.pitch, int(b.width), int(b.rows), x, y, job::kInk);
    });
}

// The face is opened once, outside the timing, so a frame's cost is loading, rendering and
// blitting. A turning case takes a new angle from `k` at every frame.
void FreeTypeDirect(benchmark::State &state, Case c)
{
    Face face(c.px);
    Frame frame;
    long k = 0;
    for (auto _ : state)
        DrawDirect(face.face, c, job::FrameAngle(c.turn, k++), frame);
    frame.Clear();
    DrawDirect(face.face, c, job::FrameAngle(c.turn, k), frame);
    job::Report(state, frame.Ink());
}

// The floor: every frame's glyph bitmaps and positions, made before the
// timing. A turning job keeps a cycle of frames, each under its own angle.
struct Prepared {
    // Records where the bitmap starts in `bits` as an offset, since a pointer would go stale when
    // the vector grows and moves.
    struct Placed {
        int x, y, width, height, pitch;
        size_t offset;
    };
    std::vector<std::vector<Placed>> frames;
    std::vector<uint8_t> bits;
};

// Limits the memory a turning job needs: frames repeat after 16, so draw 18 shows frame 2 again.
constexpr int kTurningCycle = 16;

// Runs the same walk as the direct benchmark, so the floor blits the same bitmaps at the same
// places.
Prepared Prepare(const Case &c)
{
    Face face(c.px);
    Prepared out;
    const int count = c.turn == Turn::Turning ? kTurningCycle : 1;
    for (int k = 0; k < count; ++k) {
        out.frames.emplace_back();
        WalkFreeType(face.face, c, job::FrameAngle(c.turn, k), [&](const FT_Bitmap &b, int x, int y) {
            // Spaces and other glyphs without pixels are dropped here; their advance is already
            // handled by the walk.
            if (b.width == 0 || b.rows == 0)
                return;
            const size_t size = size_t(b.pitch) * b.rows;
            // The offset is the size of `bits` before the append, so this line must come before
            // the insert.
            out.frames.back().push_back({x, y, int(b.width), int(b.rows), b.pitch, out.bits.size()});
            out.bits.insert(out.bits.end(), b.buffer, b.buffer + size);
        });
    }
    return out;
}

// Does nothing but blit, which makes it the cost the other rows cannot avoid.
void DrawPrepared(const Prepared &prepared, long k, Frame &frame)
{
    for (const Prepared::Placed &g : prepared.frames[size_t(k) % prepared.frames.size()])
        job::BlitMono(frame, prepared.bits.data() + g.offset, g.pitch, g.width, g.height, g.x, g.y, job::kInk);
}

void Floor(benchmark::State &state, Case c)
{
    const Prepared prepared = Prepare(c);
    Frame frame;
    long k = 0;
    for (auto _ : state)
        DrawPrepared(prepared, k++, frame);
    frame.Clear();
    DrawPrepared(prepared, k, frame);
    job::Report(state, frame.Ink());
}

// FreeType's cache subsystem, unrotated only (it caches no transformed
// glyph); its library allocates from `zeroing` (zeroing_memory.h).

FT_Error OpenFace(FTC_FaceID, FT_Library library, FT_Pointer, FT_Face *face)
{
    // There is only one face, so the id is not looked at.
    return FT_New_Face(library, job::kDejaVuSans, 0, face);
}

// Owns a library, the manager in it and the manager's two caches. The manager must be closed
// before the library, and copying is barred because two owners would close both twice.
struct Cache {
    FT_Library library = nullptr;
    FTC_Manager manager = nullptr;
    FTC_CMapCache cmaps = nullptr;
    FTC_SBitCache sbits = nullptr;
    FTC_ScalerRec scaler = {};

    explicit Cache(int px)
    {
        if (FT_New_Library(&zeroing, &library)) {
            std::fprintf(stderr, "FT_New_Library failed\n");
            std::abort();
        }
        FT_Add_Default_Modules(library);
        FT_Set_Default_Properties(library);
        if (FTC_Manager_New(library, 0, 0, 0, OpenFace, nullptr, &manager) || FTC_CMapCache_New(manager, &cmaps) ||
            FTC_SBitCache_New(manager, &sbits)) {
            std::fprintf(stderr, "FreeType cache setup failed\n");
            std::abort();
        }
        scaler.face_id = FTC_FaceID(&zeroing);  // any unique pointer names the one face
        scaler.width = FT_UInt(px);
        scaler.height = FT_UInt(px);
        scaler.pixel = 1;
    }
    ~Cache()
    {
        FTC_Manager_Done(manager);
        FT_Done_Library(library);
    }
    Cache(const Cache &) = delete;
    Cache &operator=(const Cache &) = delete;
};

// Lays out at angle 0 whatever the case's turn, so callers must pass an unrotated case. The pen
// moves in whole pixels because the cache stores whole-pixel advances.
void DrawCached(Cache &cache, const Case &c, Frame &frame)
{
    int line = 0;
    job::Point pen = job::LineOrigin(c, 0.0, 0);
    int x = int(std::lround(pen.x)), y = int(std::lround(pen.y));
    for (const char *p = kParagraph; *p; ++p) {
        if (*p == '\n') {
            pen = job::LineOrigin(c, 0.0, ++line);
            x = int(std::lround(pen.x));
            y = int(std::lround(pen.y));
            continue;
        }
        // The cast through uint8_t keeps a byte above 127 from turning into a huge character code
        // where char is signed.
        FT_UInt index = FTC_CMapCache_Lookup(cache.cmaps, cache.scaler.face_id, -1, FT_UInt32(uint8_t(*p)));
        FTC_SBit sbit = nullptr;
        if (FTC_SBitCache_LookupScaler(cache.sbits, &cache.scaler, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO, index, &sbit,
                                       nullptr))
            continue;
        // The cache may drop this bitmap at the next lookup, so it is blitted before anything else
        // is asked for.
        job::BlitMono(frame, sbit->buffer, sbit->pitch, sbit->width, sbit->height, x + sbit->left, y - sbit->top,
                      job::kInk);
        x += sbit->xadvance;
    }
}

void FreeTypeCache(benchmark::State &state, Case c)
{
    Cache cache(c.px);
    Frame frame;
    for (auto _ : state)
        DrawCached(cache, c, frame);
    frame.Clear();
    DrawCached(cache, c, frame);
    job::Report(state, frame.Ink());
}

// Threads that each draw the 16 px job through a cache and a frame of their
// own: glyphs a second over all threads.
void FreeTypeCacheThreads(benchmark::State &state)
{
    // Cache and frame are locals, so every thread builds its own before its timed loop starts.
    const Case c = job::CaseNamed("16px_unrotated");
    Cache cache(c.px);
    Frame frame;
    for (auto _ : state)
        DrawCached(cache, c, frame);
    state.SetItemsProcessed(state.iterations() * ParagraphInkGlyphs());
}

// Registers while the program's static objects are initialised, so the names exist before main
// reads the benchmark filter. The bool is there only to give the lambda a place to run.
const bool registered = [] {
    // Real time makes the rate glyphs per second of wall clock, so the runs with 1 and 8 threads
    // show how throughput scales.
    benchmark::RegisterBenchmark("freetype-cache-threads/16px_unrotated", FreeTypeCacheThreads)
        ->Threads(1)
        ->Threads(8)
        ->UseRealTime();
    for (const Case &c : job::Cases()) {
        benchmark::RegisterBenchmark((std::string("floor/") + c.name).c_str(), Floor, c);
        benchmark::RegisterBenchmark((std::string("freetype/") + c.name).c_str(), FreeTypeDirect, c);
        // DrawCached cannot turn text, so only the unrotated cases get a cache row.
        if (c.turn == Turn::Unrotated)
            benchmark::RegisterBenchmark((std::string("freetype-cache/") + c.name).c_str(), FreeTypeCache, c);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
