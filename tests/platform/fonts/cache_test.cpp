// The shared glyph cache: one rasterisation per glyph, shared by DCs and
// threads, and bounded, dropping the oldest glyphs first.
#include <gtest/gtest.h>

#include <znvgdi.h>
#include <znvgdi_private.h>
#include <znvgdi_testing.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/font_dc.h"

namespace {

uint64_t Rasterised()
{
    ZNVGDI_GlyphCacheStats s;
    znvgdi_GetGlyphCacheStats(&s);
    return s.rasterised;
}

// A draw of one glyph as the library does it: size query, then fetch.
DWORD Draw(HDC dc, UINT code, const MAT2 &m)
{
    GLYPHMETRICS gm;
    DWORD size = GetGlyphOutlineA(dc, code, GGO_BITMAP, &gm, 0, nullptr, &m);
    if (size == GDI_ERROR || size == 0)
        return size;
    std::vector<unsigned char> bits(size);
    return GetGlyphOutlineA(dc, code, GGO_BITMAP, &gm, size, bits.data(), &m);
}

// Runs `f` on a thread of its own (which has no recent glyphs of its own).
template <class F>
void OnOtherThread(F f)
{
    std::thread t(f);
    t.join();
}

struct CacheTest : ::testing::Test {
    void SetUp() override { znvgdi_SetGlyphCacheCapacity(0); }
    void TearDown() override { znvgdi_SetGlyphCacheCapacity(0); }
};

TEST_F(CacheTest, SizeQueryAndFetchRasteriseOnceAndRepeatsNothing)
{
    SelectedFontDC f("DejaVu Sans", -16);
    MAT2 m = RotationMatrix(10);
    uint64_t before = Rasterised();
    EXPECT_GT(Draw(f.dc, 'Q', m), 0u);
    EXPECT_EQ(Rasterised(), before + 1);
    for (int i = 0; i < 3; i++)
        Draw(f.dc, 'Q', m);
    EXPECT_EQ(Rasterised(), before + 1);
    Draw(f.dc, 'Q', RotationMatrix(11));  // a new matrix is a new glyph
    EXPECT_EQ(Rasterised(), before + 2);
    // Another DC, and another font object of the same description, on
    // another thread: still served from the shared cache.
    OnOtherThread([&] {
        SelectedFontDC g("dejavu sans", -16);
        Draw(g.dc, 'Q', m);
    });
    EXPECT_EQ(Rasterised(), before + 2);
    ZNVGDI_GlyphCacheStats s;
    znvgdi_GetGlyphCacheStats(&s);
    EXPECT_GE(s.hits, 1u);
    EXPECT_EQ(s.glyphs, 2u);
}

// Inside a draw, glyphs under a matrix that no draw used before are the
// draw's own: the same bitmaps, served again within the draw, but not
// stored in the shared cache. A later draw under that matrix, and any draw
// under the identity, store theirs.
TEST_F(CacheTest, ADrawAloneUnderItsMatrixKeepsItsGlyphsOutOfTheSharedCache)
{
    SelectedFontDC f("DejaVu Sans", -16);
    const MAT2 identity = RotationMatrix(0);
    const MAT2 turned = RotationMatrix(123.25);
    auto bitmap = [&](UINT code, const MAT2 &m) {
        GLYPHMETRICS gm;
        const DWORD size = GetGlyphOutlineA(f.dc, code, GGO_BITMAP, &gm, 0, nullptr, &m);
        std::vector<unsigned char> bits(size == GDI_ERROR ? 0 : size);
        EXPECT_EQ(GetGlyphOutlineA(f.dc, code, GGO_BITMAP, &gm, size, bits.data(), &m), size);
        return bits;
    };
    auto held = [] {
        ZNVGDI_GlyphCacheStats s;
        znvgdi_GetGlyphCacheStats(&s);
        return s.glyphs;
    };
    // The reference, from a query outside any draw (which leaves the
    // matrix unseen); emptying the cache leaves the thread nothing of it.
    std::vector<unsigned char> expected;
    {
        GLYPHMETRICS gm;
        SelectedFontDC g("DejaVu Sans", -16);
        const DWORD size = GetGlyphOutlineA(g.dc, 'R', GGO_BITMAP, &gm, 0, nullptr, &turned);
        ASSERT_NE(size, GDI_ERROR);
        expected.resize(size);
        GetGlyphOutlineA(g.dc, 'R', GGO_BITMAP, &gm, size, expected.data(), &turned);
    }
    znvgdi_SetGlyphCacheCapacity(0);
    bitmap('x', identity);  // the thread's recent glyphs exist before the draw
    const size_t before = held();

    znvgdi_BeginGlyphDraw();
    const uint64_t rasterised = Rasterised();
    EXPECT_EQ(bitmap('R', turned), expected);
    EXPECT_EQ(bitmap('R', turned), expected);
    EXPECT_EQ(Rasterised(), rasterised + 1);  // served again within the draw
    EXPECT_EQ(held(), before);
    bitmap('y', identity);
    EXPECT_EQ(held(), before + 1);
    znvgdi_EndGlyphDraw();

    znvgdi_BeginGlyphDraw();
    bitmap('S', turned);  // the matrix was seen by the draw before
    EXPECT_EQ(held(), before + 2);
    // The glyph the thread kept for the first draw alone serves no later
    // draw: it is made again, the same, for the shared cache.
    EXPECT_EQ(bitmap('R', turned), expected);
    EXPECT_EQ(held(), before + 3);
    znvgdi_EndGlyphDraw();
}

TEST_F(CacheTest, StaysWithinItsBoundDroppingTheOldestFirst)
{
    const size_t capacity = 64 * 1024;
    znvgdi_SetGlyphCacheCapacity(capacity);
    SelectedFontDC f("DejaVu Serif", -48);
    std::vector<MAT2> matrices;
    for (int a = 0; a < 40; a++)
        matrices.push_back(RotationMatrix(a * 7));
    for (const MAT2 &m : matrices)
        for (UINT c = 'A'; c <= 'Z'; c++)
            Draw(f.dc, c, m);
    ZNVGDI_GlyphCacheStats s;
    znvgdi_GetGlyphCacheStats(&s);
    EXPECT_EQ(s.capacity, capacity);
    EXPECT_LE(s.bytes, capacity);
    EXPECT_GT(s.evicted, 0u);
    EXPECT_LT(s.glyphs, matrices.size() * 26);
    EXPECT_GT(s.glyphs, 0u);
    uint64_t before = Rasterised();
    OnOtherThread([&] {
        SelectedFontDC g("DejaVu Serif", -48);
        Draw(g.dc, 'Z', matrices.back());  // among the newest: still there
    });
    EXPECT_EQ(Rasterised(), before);
    OnOtherThread([&] {
        SelectedFontDC g("DejaVu Serif", -48);
        Draw(g.dc, 'A', matrices.front());  // the oldest: dropped
    });
    EXPECT_EQ(Rasterised(), before + 1);
}

// The bound is split into sixteen equal shares; a glyph larger than one
// share is drawn but never kept, so it neither stays nor pushes out the
// glyphs that are there.
TEST_F(CacheTest, AGlyphLargerThanAShareIsNeverKept)
{
    const MAT2 m = RotationMatrix(0);
    DWORD largeSize = 0;
    OnOtherThread([&] {
        SelectedFontDC big("DejaVu Sans", -300);
        GLYPHMETRICS gm;
        largeSize = GetGlyphOutlineA(big.dc, 'W', GGO_BITMAP, &gm, 0, nullptr, &m);
    });
    ASSERT_NE(largeSize, GDI_ERROR);
    ASSERT_GT(largeSize, 4096u);
    // A share of three quarters of the glyph's bitmap alone.
    znvgdi_SetGlyphCacheCapacity(size_t(largeSize) * 16 * 3 / 4);
    SelectedFontDC small("DejaVu Sans", -16);
    for (UINT c = 'a'; c <= 'e'; c++)
        Draw(small.dc, c, m);
    ZNVGDI_GlyphCacheStats before;
    znvgdi_GetGlyphCacheStats(&before);
    ASSERT_EQ(before.glyphs, 5u);
    for (int draw = 0; draw < 2; ++draw)
        OnOtherThread([&] {
            SelectedFontDC big("DejaVu Sans", -300);
            EXPECT_EQ(Draw(big.dc, 'W', m), largeSize);
        });
    ZNVGDI_GlyphCacheStats after;
    znvgdi_GetGlyphCacheStats(&after);
    EXPECT_EQ(after.rasterised, before.rasterised + 2);  // made at each draw
    EXPECT_EQ(after.glyphs, before.glyphs);
    EXPECT_EQ(after.bytes, before.bytes);
    EXPECT_EQ(after.evicted, before.evicted);
    OnOtherThread([&] {
        SelectedFontDC again("DejaVu Sans", -16);
        for (UINT c = 'a'; c <= 'e'; c++)
            Draw(again.dc, c, m);
    });
    ZNVGDI_GlyphCacheStats last;
    znvgdi_GetGlyphCacheStats(&last);
    EXPECT_EQ(last.rasterised, after.rasterised);  // the small glyphs are still there
}

// A host's own matrices may differ in any one of their four values: each
// is a glyph of its own, whatever was asked for before it. The glyph asked
// for after the identity must be the one a fresh cache makes.
TEST_F(CacheTest, MatricesDifferingInOneValueAreDifferentGlyphs)
{
    auto fetch = [](const MAT2 &m, std::vector<unsigned char> *bits, GLYPHMETRICS *gm) {
        SelectedFontDC f("DejaVu Sans", -24);
        memset(gm, 0, sizeof *gm);
        DWORD size = GetGlyphOutlineA(f.dc, 'R', GGO_BITMAP, gm, 0, nullptr, &m);
        bits->assign(size == GDI_ERROR ? 0 : size, 0);
        if (!bits->empty())
            GetGlyphOutlineA(f.dc, 'R', GGO_BITMAP, gm, size, bits->data(), &m);
        return size;
    };
    const MAT2 identity = RotationMatrix(0);
    for (int value = 0; value < 4; ++value) {
        SCOPED_TRACE(value);
        MAT2 sheared = identity;
        FIXED *entries[4] = {&sheared.eM11, &sheared.eM12, &sheared.eM21, &sheared.eM22};
        *entries[value] = Fixed(value == 0 || value == 3 ? 0.75 : 0.25);
        std::vector<unsigned char> fresh, after, plain;
        GLYPHMETRICS freshMetrics, afterMetrics, plainMetrics;
        DWORD freshSize = 0, afterSize = 0;
        znvgdi_SetGlyphCacheCapacity(0);
        OnOtherThread([&] { freshSize = fetch(sheared, &fresh, &freshMetrics); });
        znvgdi_SetGlyphCacheCapacity(0);
        OnOtherThread([&] {
            fetch(identity, &plain, &plainMetrics);
            afterSize = fetch(sheared, &after, &afterMetrics);
        });
        ASSERT_NE(freshSize, GDI_ERROR);
        EXPECT_TRUE(fresh != plain || memcmp(&freshMetrics, &plainMetrics, sizeof plainMetrics) != 0)
            << "the matrix changes nothing: no case";
        EXPECT_EQ(afterSize, freshSize);
        EXPECT_EQ(memcmp(&afterMetrics, &freshMetrics, sizeof freshMetrics), 0);
        EXPECT_TRUE(after == fresh);
    }
}

// More glyphs than a thread keeps (three fonts, two matrices, 94 codes),
// asked for again in other orders: pairs of keys that share a place in the
// thread's table must each be answered with their own glyph, lent or not.
TEST_F(CacheTest, ManyGlyphsOfOneThreadEachAnswerAsTheirOwn)
{
    OnOtherThread([&] {
        SelectedFontDC fonts[3] = {{"DejaVu Sans", -13}, {"DejaVu Sans", -17, FW_BOLD}, {"Liberation Serif", -15}};
        const MAT2 matrices[2] = {RotationMatrix(0), RotationMatrix(90)};
        struct Answer {
            DWORD size;
            GLYPHMETRICS gm;
            std::vector<unsigned char> bits;
        };
        std::vector<Answer> first;
        auto ask = [&](int i, Answer *a) {
            // A DC's glyphs one after another, where the thread finds them
            // without asking the DC again.
            SelectedFontDC &f = fonts[i / 188];
            const MAT2 &m = matrices[(i / 94) % 2];
            const UINT code = UINT(33 + i % 94);
            memset(&a->gm, 0, sizeof a->gm);
            const BYTE *lent = nullptr;
            a->size = znvgdi_GetGlyphBitmap(f.dc, code, &a->gm, &m, &lent);
            a->bits.assign(a->size == GDI_ERROR ? 0 : a->size, 0);
            if (lent)
                memcpy(a->bits.data(), lent, a->bits.size());
            else if (!a->bits.empty())
                GetGlyphOutlineA(f.dc, code, GGO_BITMAP, &a->gm, a->size, a->bits.data(), &m);
        };
        const int count = 3 * 2 * 94;
        first.resize(count);
        for (int i = 0; i < count; ++i)
            ask(i, &first[i]);
        for (int round = 0; round < 3; ++round)
            for (int k = 0; k < count; ++k) {
                // Forward, backward, and by a stride that mixes fonts and codes.
                const int i = round == 0 ? k : round == 1 ? count - 1 - k : (k * 97) % count;
                Answer again;
                ask(i, &again);
                ASSERT_EQ(again.size, first[i].size) << i;
                ASSERT_EQ(memcmp(&again.gm, &first[i].gm, sizeof again.gm), 0) << i;
                ASSERT_TRUE(again.bits == first[i].bits) << i;
            }
    });
}

// Draws each alone under a matrix of their own, more glyphs than a thread
// keeps: the thread makes the later ones in the records the earlier ones
// give up, and every answer is still the glyph's own (as another thread
// finds it in the shared cache, outside any draw), blank and large ones
// among them.
TEST_F(CacheTest, ADrawsOwnGlyphsMadeInGivenUpRecordsAnswerAsTheirOwn)
{
    const int angles = 30;
    const char codes[] = " !#%&*0369@AGMQRWagjmqw{~";
    const int perAngle = int(sizeof codes - 1);
    struct Answer {
        DWORD size;
        GLYPHMETRICS gm;
        std::vector<unsigned char> bits;
    };
    double first = 7.3;  // each height's own angles: matrices no draw used
    auto ask = [&](HDC dc, int i, bool lend, Answer *out) {
        const MAT2 m = RotationMatrix(first + 11.9 * (i / perAngle));
        const UINT code = UINT((unsigned char)codes[i % perAngle]);
        memset(&out->gm, 0, sizeof out->gm);
        const BYTE *lent = nullptr;
        out->size = lend ? znvgdi_GetGlyphBitmap(dc, code, &out->gm, &m, &lent)
                         : GetGlyphOutlineA(dc, code, GGO_BITMAP, &out->gm, 0, nullptr, &m);
        out->bits.assign(out->size == GDI_ERROR ? 0 : out->size, 0);
        if (lent)
            memcpy(out->bits.data(), lent, out->bits.size());
        else if (!out->bits.empty())
            GetGlyphOutlineA(dc, code, GGO_BITMAP, &out->gm, out->size, out->bits.data(), &m);
    };
    for (int height : {-16, -400}) {
        SCOPED_TRACE(height);
        std::vector<Answer> expected(angles * perAngle);
        OnOtherThread([&] {
            SelectedFontDC f("DejaVu Sans", height);
            for (int i = 0; i < angles * perAngle; ++i)
                ask(f.dc, i, false, &expected[i]);
        });
        OnOtherThread([&] {
            SelectedFontDC f("DejaVu Sans", height);
            for (int round = 0; round < 2; ++round)
                for (int a = 0; a < angles; ++a) {
                    // The first round's draws are each the first under their
                    // matrix; the second's share the glyphs. Each asks for
                    // its glyphs forward, then backward.
                    znvgdi_BeginGlyphDraw();
                    for (int k = 0; k < 2 * perAngle; ++k) {
                        const int i = a * perAngle + (k < perAngle ? k : 2 * perAngle - 1 - k);
                        Answer got;
                        ask(f.dc, i, true, &got);
                        ASSERT_EQ(got.size, expected[i].size) << i;
                        ASSERT_EQ(memcmp(&got.gm, &expected[i].gm, sizeof got.gm), 0) << i;
                        ASSERT_TRUE(got.bits == expected[i].bits) << i;
                    }
                    znvgdi_EndGlyphDraw();
                }
        });
        first += 0.7;
    }
}

TEST_F(CacheTest, AFontDeletedAndMadeAgainKeepsItsGlyphs)
{
    MAT2 m = RotationMatrix(33);
    {
        SelectedFontDC f("Liberation Serif", -21);
        Draw(f.dc, 'g', m);
    }
    uint64_t before = Rasterised();
    OnOtherThread([&] {
        SelectedFontDC again("Liberation Serif", -21);  // as ZNV_DrwText does at every draw
        Draw(again.dc, 'g', m);
    });
    EXPECT_EQ(Rasterised(), before);
}

// The recently released fonts are kept once each: a font made again and
// again (as ZNV_DrwText does on a host's DC) holds one place, and the font
// released before it stays with its glyphs; sixteen other fonts push it out.
TEST_F(CacheTest, AFontMadeAgainAndAgainPushesNoOtherOut)
{
    const MAT2 m = RotationMatrix(33);
    for (int others : {1, 2, 16}) {
        SCOPED_TRACE(others);
        {
            SelectedFontDC f("DejaVu Serif", -23);
            Draw(f.dc, 'k', m);
        }
        for (int i = 0; i < 40; ++i)
            SelectedFontDC other("Liberation Sans", -(10 + i % others));
        const uint64_t before = Rasterised();
        OnOtherThread([&] {
            SelectedFontDC again("DejaVu Serif", -23);
            Draw(again.dc, 'k', m);
        });
        EXPECT_EQ(Rasterised(), before + (others == 16 ? 1 : 0));
    }
}

TEST_F(CacheTest, EmptyingTheCacheRasterisesAgain)
{
    SelectedFontDC f("Liberation Mono", -13);
    MAT2 m = RotationMatrix(0);
    Draw(f.dc, 'x', m);
    uint64_t before = Rasterised();
    znvgdi_SetGlyphCacheCapacity(0);
    ZNVGDI_GlyphCacheStats s;
    znvgdi_GetGlyphCacheStats(&s);
    EXPECT_EQ(s.glyphs, 0u);
    EXPECT_EQ(s.bytes, 0u);
    Draw(f.dc, 'x', m);
    EXPECT_EQ(Rasterised(), before + 1);
}

// The size query that lends its bitmap answers as GetGlyphOutlineA does,
// and lends exactly the bytes the fetch copies: from the shared cache on a
// thread's first query, from the thread's own glyphs on the next; a blank
// glyph and one too large to keep lend nothing. A small one's ink list
// follows the bitmap.
TEST_F(CacheTest, ALentBitmapIsTheFetchedOne)
{
    const struct {
        const char *face;
        int height;
        UINT code;
        double degrees;
        bool lends;
    } cases[] = {
        {"DejaVu Sans", -16, 'g', 0, true},    {"DejaVu Sans", -16, 'W', 30, true},
        {"DejaVu Sans", -16, ' ', 0, false},   {"Liberation Serif", -48, 'Q', 200, true},
        {"DejaVu Sans", -3000, 'M', 0, false},  // above 256 KiB: made where fetched
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.face + std::string(" ") + std::to_string(c.height) + " " + char(c.code));
        const MAT2 m = RotationMatrix(c.degrees);
        OnOtherThread([&] {
            SelectedFontDC f(c.face, c.height);
            GLYPHMETRICS expected, gm;
            memset(&expected, 0, sizeof expected);
            const DWORD size = GetGlyphOutlineA(f.dc, c.code, GGO_BITMAP, &expected, 0, nullptr, &m);
            ASSERT_NE(size, GDI_ERROR);
            std::vector<unsigned char> fetched(size);
            if (size) {
                ASSERT_EQ(GetGlyphOutlineA(f.dc, c.code, GGO_BITMAP, &gm, size, fetched.data(), &m), size);
            }
            for (int query = 0; query < 2; ++query) {
                if (query == 0)
                    znvgdi_SetGlyphCacheCapacity(0);  // first from a fresh shared cache
                memset(&gm, 0xA5, sizeof gm);
                const BYTE *bits = reinterpret_cast<const BYTE *>(&gm);  // must be overwritten
                EXPECT_EQ(znvgdi_GetGlyphBitmap(f.dc, c.code, &gm, &m, &bits), size);
                EXPECT_EQ(memcmp(&gm, &expected, sizeof gm), 0);
                if (!c.lends) {
                    EXPECT_EQ(bits, nullptr);
                    continue;
                }
                ASSERT_NE(bits, nullptr);
                EXPECT_EQ(memcmp(bits, fetched.data(), size), 0);
                // Small glyphs carry their ink list after the bitmap: every
                // set bit of the rows, fill bits included, row by row.
                const BYTE *ink = bits + size;
                if (c.height == -16) {
                    ASSERT_EQ(ink[0], gm.gmBlackBoxY);
                }
                if (!ink[0])
                    continue;
                const uint32_t rowBytes = (gm.gmBlackBoxX + 31) / 32 * 4;
                std::vector<BYTE> expectedInk = {BYTE(gm.gmBlackBoxY), 0, 0};
                std::vector<BYTE> indices;
                for (uint32_t r = 0; r < gm.gmBlackBoxY; ++r) {
                    expectedInk.push_back(0);
                    for (uint32_t i = 0; i < 8 * rowBytes; ++i)
                        if (fetched[r * rowBytes + i / 8] & (0x80 >> (i % 8))) {
                            ++expectedInk.back();
                            indices.push_back(BYTE(i));
                        }
                }
                expectedInk[1] = BYTE(indices.size());
                expectedInk[2] = BYTE(indices.size() >> 8);
                expectedInk.insert(expectedInk.end(), indices.begin(), indices.end());
                EXPECT_EQ(std::vector<BYTE>(ink, ink + expectedInk.size()), expectedInk);
                // Then its stores of one, two and four pixels, where there
                // are any: together they cover the set bits and no other.
                const BYTE *stores = ink + expectedInk.size();
                std::vector<BYTE> covered(fetched.size(), 0);
                const BYTE *e = stores + 6;
                for (int w = 0; w < 3; ++w) {
                    const unsigned n = stores[2 * w] | stores[2 * w + 1] << 8;
                    for (unsigned i = 0; i < n; ++i, e += 2) {
                        ASSERT_LT(e[0], gm.gmBlackBoxY);
                        for (unsigned k = e[1]; k < e[1] + (1u << w); ++k) {
                            ASSERT_LT(k, 8 * rowBytes);
                            covered[e[0] * rowBytes + k / 8] |= BYTE(0x80 >> (k % 8));
                        }
                    }
                }
                if (e != stores + 6) {
                    EXPECT_EQ(covered, fetched);
                }
                if (c.code == 'Q') {
                    EXPECT_NE(e, stores + 6) << "a 48 px Q has runs of four pixels and more";
                }
            }
        });
    }
}

}  // namespace

// A glyph this thread holds is served only while its DC still draws in the
// same font: a new selection, a selection back, and a deleted DC are each
// seen at the next query.
TEST_F(CacheTest, AThreadsGlyphsFollowTheSelectionAndTheDC)
{
    const MAT2 m = RotationMatrix(0);
    auto metricsOf = [&](HDC dc, GLYPHMETRICS *gm) {
        memset(gm, 0, sizeof *gm);
        return GetGlyphOutlineA(dc, 'W', GGO_BITMAP, gm, 0, nullptr, &m);
    };
    SelectedFontDC small("DejaVu Sans", -16);
    SelectedFontDC large("DejaVu Sans", -48);
    GLYPHMETRICS smallMetrics, largeMetrics, gm;
    ASSERT_GT(metricsOf(small.dc, &smallMetrics), 0u);
    ASSERT_GT(metricsOf(large.dc, &largeMetrics), 0u);
    ASSERT_NE(smallMetrics.gmBlackBoxY, largeMetrics.gmBlackBoxY);

    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, small.font);
    const DWORD smallSize = metricsOf(dc, &gm);
    EXPECT_EQ(gm.gmBlackBoxY, smallMetrics.gmBlackBoxY);
    SelectObject(dc, large.font);
    EXPECT_NE(metricsOf(dc, &gm), smallSize);
    EXPECT_EQ(gm.gmBlackBoxY, largeMetrics.gmBlackBoxY);
    SelectObject(dc, small.font);
    EXPECT_EQ(metricsOf(dc, &gm), smallSize);
    EXPECT_EQ(gm.gmBlackBoxY, smallMetrics.gmBlackBoxY);

    // Deleted with the font still selected: the handle alone says it is gone.
    ASSERT_TRUE(DeleteDC(dc));
    SetLastError(0);
    EXPECT_EQ(metricsOf(dc, &gm), GDI_ERROR);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
}
