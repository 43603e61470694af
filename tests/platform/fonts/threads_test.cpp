// Several threads drawing glyphs at once, each on its own DC, some with the
// same fonts: every bitmap equals the one drawn alone.
#include <gtest/gtest.h>

#include <znvgdi.h>
#include <znvgdi_testing.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/font_dc.h"

namespace {

// One glyph fetch with all that is compared: the call's return value, the metrics and the bitmap
// bytes.
struct Drawn {
    DWORD size;
    GLYPHMETRICS gm;
    std::vector<unsigned char> bits;
    bool operator==(const Drawn &o) const
    {
        return size == o.size && gm.gmBlackBoxX == o.gm.gmBlackBoxX && gm.gmBlackBoxY == o.gm.gmBlackBoxY &&
               gm.gmptGlyphOrigin.x == o.gm.gmptGlyphOrigin.x && gm.gmptGlyphOrigin.y == o.gm.gmptGlyphOrigin.y &&
               gm.gmCellIncX == o.gm.gmCellIncX && gm.gmCellIncY == o.gm.gmCellIncY && bits == o.bits;
    }
};

// Fetches in two calls: the null buffer asks for the size, the second call fills the bytes.
// GDI_ERROR must be ruled out before the resize, since as an unsigned value it is huge. A failed
// or empty glyph keeps no bits.
Drawn Draw(HDC dc, UINT code, const MAT2 &m)
{
    Drawn d{};
    d.size = GetGlyphOutlineA(dc, code, GGO_BITMAP, &d.gm, 0, nullptr, &m);
    if (d.size != GDI_ERROR && d.size > 0) {
        d.bits.resize(d.size);
        GetGlyphOutlineA(dc, code, GGO_BITMAP, &d.gm, d.size, d.bits.data(), &m);
    }
    return d;
}

const char *const kFaces[] = {"DejaVu Sans", "Liberation Serif", "DejaVu Sans Mono", "Liberation Sans"};

// Equal arguments must give an equal list, as callers compare whole vectors. Face 5 picks
// "Liberation Serif", bold, at height -22. An odd pass shifts every angle by one degree, and each
// call yields 12 * 32 = 384 glyphs.
std::vector<Drawn> DrawAll(int face, int pass)
{
    SelectedFontDC f(kFaces[face % 4], -12 - face % 3 * 5, face & 1 ? FW_BOLD : FW_NORMAL);
    std::vector<Drawn> out;
    for (int a = 0; a < 12; a++) {
        MAT2 m = RotationMatrix(a * 30 + pass % 2);
        for (UINT c = 33; c < 127; c += 3)
            out.push_back(Draw(f.dc, c, m));
        // The results are dropped; the calls only mix metric and extent queries in among the
        // draws.
        TEXTMETRICA tm;
        GetTextMetricsA(f.dc, &tm);
        SIZE size;
        GetTextExtentPoint32A(f.dc, "threads", 7, &size);
    }
    return out;
}

TEST(FontThreads, ConcurrentDrawsGiveTheBitmapsOfASingleThread)
{
    const int kThreads = 8;
    // Filled before any thread starts and only read afterwards, so the threads share it without a
    // lock.
    std::vector<std::vector<Drawn>> alone;
    for (int t = 0; t < kThreads; t++)
        alone.push_back(DrawAll(t, t));
    // Small enough that threads evict each other's glyphs as they go.
    znvgdi_SetGlyphCacheCapacity(256 * 1024);
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back([t, &alone, &mismatches] {
            for (int round = 0; round < 3; round++)
                if (!(DrawAll(t, t) == alone[size_t(t)]))
                    mismatches++;
        });
    for (std::thread &t : threads)
        t.join();
    // Follows the joins, so that the small capacity holds for the whole concurrent run.
    znvgdi_SetGlyphCacheCapacity(0);
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(FontThreads, FontsCreatedAndDeletedWhileOthersDraw)
{
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::thread drawer([&] {
        SelectedFontDC f("DejaVu Serif", -14);
        Drawn reference = Draw(f.dc, 'R', RotationMatrix(20));
        while (!stop)
            if (!(Draw(f.dc, 'R', RotationMatrix(20)) == reference))
                failures++;
    });
    // Every tenth font (i = 0, 10, ...) has the drawer's own height and weight; the others differ
    // in one or both.
    for (int i = 0; i < 300; i++) {
        SelectedFontDC g("DejaVu Serif", -14 - i % 5, i % 2 ? FW_BOLD : FW_NORMAL);
        if (Draw(g.dc, 'R', RotationMatrix(i)).size == GDI_ERROR)
            failures++;
    }
    // Must precede the join, as the drawer loops until it sees this.
    stop = true;
    drawer.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
