// Inputs far larger than any host should send still draw within the
// target, return normally and keep the glyph cache within its bound.
#include <gtest/gtest.h>

#include <math.h>

#include "support/scene.h"
#ifndef _WIN32
#include "znvgdi_testing.h"
#endif

namespace {

class LargeInput : public ::testing::Test {
protected:
    ZNV_Context *context = ZNV_Initialize();
    Canvas canvas{400, 300};
    void SetUp() override
    {
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(ZNV_SetDevice(context, nullptr, 0, &canvas.target, 0), 0);
    }
    void TearDown() override { ZNV_Release(context); }

    int32_t Draw(const std::string &text, int32_t height, int32_t x, int32_t y, int32_t direction = 0)
    {
        ZNV_FontDesc font = Describe("dejavu sans", height, FW_NORMAL);
        ZNV_TextRequest request = MakeRequest(text, 0x00FFFFFF, direction);
        return ZNV_DrwText(&request, x, y, context, &font);
    }
};

TEST_F(LargeInput, OneMebibyteOfTextInEveryDirection)
{
    std::string text;
    while (text.size() < (1u << 20))
        text += "Lorem ipsum dolor sit amet, consectetur adipiscing elit. ";
    text.resize(1u << 20);
    for (int32_t direction = 0; direction < 4; ++direction) {
        canvas.clear();
        EXPECT_EQ(Draw(text, -12, 0, 20, direction), 0) << direction;
        // Reversed vertical text starts (length - 1) text heights above the
        // start point, far outside the target.
        if (direction != 3) {
            EXPECT_GT(canvas.ink(), 0u) << direction;
        }
    }

    SIZE extent = {0, 0};
    EXPECT_EQ(ZNV_GetTextExtent(context, text.c_str(), &extent), 0);
    EXPECT_GT(extent.cx, 1000000);  // one very long line
}

TEST_F(LargeInput, TenThousandLinesInEveryDirection)
{
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    for (int32_t direction = 0; direction < 4; ++direction) {
        canvas.clear();
        EXPECT_EQ(Draw(text, -10, 5, 15, direction), 0) << direction;
        if (direction != 3) {
            EXPECT_GT(canvas.ink(), 0u) << direction;
        }
    }
    SIZE extent = {0, 0};
    EXPECT_EQ(ZNV_GetTextExtent(context, text.c_str(), &extent), 0);
    EXPECT_GT(extent.cy, 10000 * 10);
}

TEST_F(LargeInput, TwoThousandPixelFont)
{
    // The stem of the I alone is wider than most of the target and far taller.
    EXPECT_EQ(Draw("I", -2000, 0, 1000), 0);
    EXPECT_GT(canvas.ink(), 10000u);

    // Turned, several glyphs, every orientation: each glyph bitmap is far
    // larger than the target.
    // The pen is placed so that the glyphs cover the target in each.
    canvas.target.angle = 0.3;
    for (int32_t orientation = 0; orientation < 4; ++orientation) {
        canvas.clear();
        canvas.target.orientation = orientation;
        int32_t x = orientation & 1 ? 900 : -500;
        int32_t y = orientation & 2 ? -1000 : 1300;
        EXPECT_EQ(Draw("@W", 2000, x, y), 0);
        EXPECT_GT(canvas.ink(), 10000u) << orientation;
    }
}

TEST_F(LargeInput, FarStartPointsDrawNothing)
{
    const int32_t distant[] = {INT32_MIN, -1000000, 1000000, INT32_MAX};
    for (int32_t x : distant) {
        for (int32_t y : distant) {
            EXPECT_EQ(Draw("far away\r\ntext", -20, x, y), 0);
        }
    }
    EXPECT_EQ(canvas.ink(), 0u);
}

// The glyph cache and its statistics are the Linux platform library's.
#ifndef _WIN32
TEST_F(LargeInput, FloodOfGlyphAndAnglePairsStaysWithinTheCacheBound)
{
    std::string text;
    for (int c = 33; c < 127; ++c)
        text += char(c);
    ZNVGDI_GlyphCacheStats before;
    znvgdi_GetGlyphCacheStats(&before);
    // Each pair of draws turns the target a little: every glyph is new at
    // every angle. The first draw of an angle is its only user, and keeps
    // its glyph out of the shared cache; the text drawn next at that angle
    // stores each of its glyphs.
    canvas.target.rotationStep = 0;
    const int draws = 400;
    size_t mostHeld = 0;
    for (int i = 0; i < draws; ++i) {
        canvas.clear();
        canvas.target.angle = 0.001 * (i + 1);
        ASSERT_EQ(Draw("!", -40, 10, 150), 0);
        ASSERT_EQ(Draw(text, -40, 10, 150), 0);
        ZNVGDI_GlyphCacheStats now;
        znvgdi_GetGlyphCacheStats(&now);
        ASSERT_LE(now.bytes, now.capacity) << "after draw " << i;
        mostHeld = std::max(mostHeld, now.bytes);
    }
    ZNVGDI_GlyphCacheStats after;
    znvgdi_GetGlyphCacheStats(&after);
    // Every pair was rasterized once and the flood overran the bound, so
    // glyphs were dropped to stay within it.
    EXPECT_GE(after.rasterised - before.rasterised, uint64_t(draws) * text.size());
    EXPECT_GT(after.evicted, before.evicted);
    EXPECT_GT(mostHeld, after.capacity / 2);
}
#endif

}  // namespace
