// One glyph's 1-bit bitmap as a host fetches it: the size query, then the
// fetch into a buffer of that size, which must give the same size and the
// same metrics.
#ifndef ZNV_TESTS_SUPPORT_GLYPH_FETCH_H
#define ZNV_TESTS_SUPPORT_GLYPH_FETCH_H

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/platform.h"

struct Glyph {
    DWORD size = 0;  // the size query's result (GDI_ERROR when it failed)
    GLYPHMETRICS gm{};
    std::vector<unsigned char> bits;
};

inline Glyph Fetch(HDC dc, UINT code, const MAT2 &m)
{
    Glyph g;
    g.size = GetGlyphOutlineA(dc, code, GGO_BITMAP, &g.gm, 0, nullptr, &m);
    if (g.size != GDI_ERROR && g.size > 0) {
        g.bits.assign(g.size, 0xAA);
        GLYPHMETRICS again;
        EXPECT_EQ(GetGlyphOutlineA(dc, code, GGO_BITMAP, &again, g.size, g.bits.data(), &m), g.size);
        EXPECT_EQ(std::memcmp(&again, &g.gm, sizeof again), 0);
    }
    return g;
}

#endif  // ZNV_TESTS_SUPPORT_GLYPH_FETCH_H
