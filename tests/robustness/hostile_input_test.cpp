// Values no careful host sends: each case here once made a sanitizer
// complain or wrote where it must not (the fuzzers' findings), or guards the
// pixel extent directly.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <climits>

#include "support/scene.h"

namespace {

// Pixel memory of exactly the extent a target allows, ending where a
// PROT_NONE page begins: a write past the last byte faults.
struct GuardedCanvas {
    ZNV_BitmapTarget target;
    uint8_t *base = nullptr;
    size_t mapped = 0;
    size_t extent = 0;

    GuardedCanvas(int32_t format, int32_t width, int32_t height)
    {
        memset(&target, 0, sizeof target);
        target.format = format;
        target.width = width;
        target.height = height;
        size_t span = format == 1 ? size_t(width >> 3) + 1 : format == 4 ? 3 * size_t(width) + 3 : size_t(width) + 1;
        size_t unit = format == 16 || format == 32 ? 4 : 1;
        target.stride = int32_t(span);
        extent = (size_t(height - 2) * span + span) * unit;
        size_t page = size_t(sysconf(_SC_PAGESIZE));
        mapped = (extent + page - 1) / page * page + page;
        void *m = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED)
            return;
        base = static_cast<uint8_t *>(m);
        mprotect(base + mapped - page, page, PROT_NONE);
        target.pixels = base + mapped - page - extent;
    }
    ~GuardedCanvas()
    {
        if (base)
            munmap(base, mapped);
    }
    const uint8_t *pixels() const { return static_cast<const uint8_t *>(target.pixels); }
    // The last pixel's unit (the top byte of a 32-bit COLORREF is 0).
    bool lastPixelInked() const
    {
        size_t unit = target.format == 16 || target.format == 32 ? 4 : 1;
        for (size_t i = extent - unit; i < extent; ++i)
            if (pixels()[i] != 0)
                return true;
        return false;
    }
};

TEST(HostileInput, DrawsReachTheLastPixelOfTheExtentAndNoFurther)
{
    // A large glyph over the bottom right corner, in every format and
    // orientation: the last row's last column receives ink, and the page
    // after it is never touched.
    const int32_t formats[] = {1, 2, 4, 16, 32};
    ZNV_Context *context = ZNV_Initialize();
    ASSERT_NE(context, nullptr);
    for (int32_t format : formats) {
        for (int32_t orientation = 0; orientation < 4; ++orientation) {
            GuardedCanvas canvas(format, 61, 41);
            ASSERT_NE(canvas.base, nullptr);
            canvas.target.orientation = orientation;
            ASSERT_EQ(ZNV_SetDevice(context, nullptr, 0, &canvas.target, 0), 0);
            // The stem of a 600-pixel I (about 78 pixels wide, 438 high)
            // over the corner, whichever way rows and columns run.
            ZNV_FontDesc font = Describe("dejavu sans", -600, FW_NORMAL);
            std::string text = "I";
            ZNV_TextRequest request = MakeRequest(text, 0x00FFFFFF);
            int32_t x = orientation & 1 ? 178 : -56;
            int32_t y = orientation & 2 ? -200 : 200;
            EXPECT_EQ(ZNV_DrwText(&request, x, y, context, &font), 0);
            EXPECT_TRUE(canvas.lastPixelInked()) << "format " << format << ", orientation " << orientation;
        }
    }
    ZNV_Release(context);
}

TEST(HostileInput, ExtremeFontWidthsAreIgnoredLikeAnyWidthFarBeyondTheHeight)
{
    // INT_MAX once overflowed the width test, INT_MIN its negation.
    ZNV_Context *context = ZNV_Initialize();
    ASSERT_NE(context, nullptr);
    Canvas canvas(100, 40);
    ASSERT_EQ(ZNV_SetDevice(context, nullptr, 0, &canvas.target, 0), 0);
    ZNV_FontDesc plain = Describe("dejavu sans", -16, FW_NORMAL);
    ASSERT_EQ(ZNV_CreateFont(context, &plain), 0);
    TEXTMETRICA expected;
    ASSERT_EQ(ZNV_GetTextMetrics(context, &expected), 0);

    const int32_t widths[] = {INT32_MAX, INT32_MIN, INT32_MIN + 1, 1 << 30};
    for (int32_t width : widths) {
        ZNV_FontDesc font = Describe("dejavu sans", -16, FW_NORMAL);
        font.width = width;
        EXPECT_EQ(ZNV_CreateFont(context, &font), 0) << width;
        TEXTMETRICA metrics;
        ASSERT_EQ(ZNV_GetTextMetrics(context, &metrics), 0);
        EXPECT_EQ(metrics.tmAveCharWidth, expected.tmAveCharWidth) << width;
        EXPECT_EQ(metrics.tmMaxCharWidth, expected.tmMaxCharWidth) << width;
    }
    ZNV_Release(context);
}

TEST(HostileInput, TinyFontsTurnedHalfWayAroundDrawAndReturn)
{
    // At one pixel a em every glyph is as wide as two average characters, and
    // turned by pi its advance is negative: shifting that left was undefined
    // (found with a height beyond the largest size, which means one pixel).
    ZNV_Context *context = ZNV_Initialize();
    ASSERT_NE(context, nullptr);
    Canvas canvas(255, 158, ZNV_FORMAT_1BPP);
    canvas.target.angle = 3.14159265359;
    ASSERT_EQ(ZNV_SetDevice(context, nullptr, 0, &canvas.target, 0), 0);
    const char *const faces[] = {"liberation mono", "dejavu sans", "liberation serif italic"};
    const int32_t heights[] = {1, -1, 2, 1635019259, -70000};
    std::string text = "\xFFW@ i";
    for (const char *face : faces) {
        for (int32_t height : heights) {
            ZNV_FontDesc font = Describe(face, height, FW_NORMAL);
            ZNV_TextRequest request = MakeRequest(text, 0x00FFFFFF);
            EXPECT_EQ(ZNV_DrwText(&request, 100, 80, context, &font), 0) << face << " " << height;
            SIZE extent;
            EXPECT_EQ(ZNV_GetTextExtent(context, text.c_str(), &extent), 0);
        }
    }
    ZNV_Release(context);
}

}  // namespace
