// Inputs far larger than any host should send still draw within the
// target and return normally.
#include <gtest/gtest.h>

#include "scene.h"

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
        ZNV_FontDesc font = MakeFont("dejavu sans", height);
        ZNV_TextRequest request = MakeRequest(text, 0x00FFFFFF, direction);
        return ZNV_DrwText(&request, x, y, context, &font);
    }
};

TEST_F(LargeInput, OneMebibyteOfText)
{
    std::string text;
    while (text.size() < (1u << 20))
        text += "Lorem ipsum dolor sit amet, consectetur adipiscing elit. ";
    text.resize(1u << 20);
    EXPECT_EQ(Draw(text, -12, 0, 20), 0);
    EXPECT_GT(canvas.ink(), 0u);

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
        std::fill(canvas.pixels.begin(), canvas.pixels.end(), 0u);
        EXPECT_EQ(Draw(text, -10, 5, 15, direction), 0) << direction;
        // Reversed vertical text starts (length - 1) text heights above the
        // start point, far outside the target: only the other three show.
        if (direction != 3)
            EXPECT_GT(canvas.ink(), 0u) << direction;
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
}

TEST_F(LargeInput, FarStartPointsDrawNothing)
{
    const int32_t far[] = {INT32_MIN, -1000000, 1000000, INT32_MAX};
    for (int32_t x : far) {
        for (int32_t y : far) {
            EXPECT_EQ(Draw("far away\r\ntext", -20, x, y), 0);
        }
    }
    EXPECT_EQ(canvas.ink(), 0u);
}

}  // namespace
