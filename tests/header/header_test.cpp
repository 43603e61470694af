// The public header beside other headers. Every unit draws the same line,
// so every include order must give the same draw and the same readings.
#ifdef _WIN32
#include <windows.h>
#else
#include <znvgdi.h>
#endif
#include <znv.h>

#include <gtest/gtest.h>

#include <stdio.h>

#include "host_draw.h"

namespace {

void ExpectDrawn(const HostDraw &got, const char *unit)
{
    SCOPED_TRACE(unit);
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(got.extentResult, 0);
    EXPECT_GT(got.width, 20);
    EXPECT_GT(got.height, 10);
    EXPECT_GT(got.ascent, 10);
    EXPECT_GT(got.ink, 20);
}

void ExpectSame(const HostDraw &a, const HostDraw &b)
{
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.ascent, b.ascent);
    EXPECT_EQ(a.ink, b.ink);
    EXPECT_EQ(a.colour, b.colour);
}

TEST(Header, EveryIncludeOrderDrawsTheSame)
{
    const HostDraw first = DrawWithPlatformFirst();
    ExpectDrawn(first, "platform header first");
    EXPECT_EQ(first.colour, 0x563412u);
    const HostDraw after = DrawWithPlatformAfter();
    ExpectDrawn(after, "platform header after");
    ExpectSame(first, after);
    const HostDraw cxx = DrawWithZnvFirstCxx();
    ExpectDrawn(cxx, "C++, znv.h first");
    ExpectSame(first, cxx);
#ifdef ZNV_TEST_XMD
    const HostDraw xmd = DrawWithXmdFirst();
    ExpectDrawn(xmd, "Xmd.h first");
    ExpectSame(first, xmd);
#endif
}

TEST(Header, ColoursAndModesMatchThePlatform)
{
    const int cases[][3] = {{0, 0, 0}, {255, 255, 255}, {1, 2, 3}, {0x80, 0, 0xFF}, {256 + 7, -1, 0x1FF}};
    for (const auto &c : cases) {
        EXPECT_EQ(ZnvRgb(c[0], c[1], c[2]), PlatformRgb(c[0], c[1], c[2]))
            << c[0] << ", " << c[1] << ", " << c[2];
        EXPECT_EQ(ZNV_RGB(c[0], c[1], c[2]), RGB(c[0], c[1], c[2]));
    }
    EXPECT_TRUE(PlatformModesMatch());
}

TEST(Header, VersionIsTheProjectVersion)
{
    char version[32];
    snprintf(version, sizeof version, "%d.%d.%d", ZNV_VERSION_MAJOR, ZNV_VERSION_MINOR, ZNV_VERSION_PATCH);
    EXPECT_STREQ(version, ZNV_PROJECT_VERSION);
}

} // namespace
