// Multi-line measurement on a real font: each line as the platform measures
// it, an empty line as "l", the external leading between lines.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "support/font_context.h"
#include "layout/text_extent.h"

namespace {

// A size at which the face has a nonzero external leading.
const char *const kFace = "Liberation Serif";
const int kHeight = -64;

// Gives the expected size straight from the platform, with "l" standing in for an empty line, so
// the tests hold no font-dependent numbers.
SIZE Measure(HDC dc, const std::string &line)
{
    SIZE size = {-1, -1};
    const char *text = line.empty() ? "l" : line.c_str();
    int count = line.empty() ? 1 : static_cast<int>(line.size());
    EXPECT_TRUE(GetTextExtentPointA(dc, text, count, &size));
    return size;
}

// The lines are the split expected of the text, written out by hand; even an empty text has one
// line.
struct Case {
    const char *name;
    std::string text;
    std::vector<std::string> lines;
};

TEST(TextExtent, LinesBreakByTheOneRule)
{
    FontContext fc(kFace, kHeight);
    ASSERT_TRUE(fc.Ready());
    TEXTMETRICA metrics;
    ASSERT_TRUE(GetTextMetricsA(fc.dc(), &metrics));
    ASSERT_GT(metrics.tmExternalLeading, 0) << "the leading would go unseen";

    // CR and LF side by side, in either order, make one break, while the same character twice
    // makes two. Each break adds a line, so a trailing one leaves an empty line at the end.
    const Case cases[] = {
        {"empty string", "", {""}},
        {"one line", "Hello", {"Hello"}},
        {"CR LF pair", "AB\r\nCD", {"AB", "CD"}},
        {"lone CR, lone LF", "A\rB\nC", {"A", "B", "C"}},
        {"pair then LF", "A\r\n\nB", {"A", "", "B"}},
        {"trailing break", "AB\r\n", {"AB", ""}},
        {"two LF", "\n\n", {"", "", ""}},
        {"LF CR pair", "\n\r", {"", ""}},
        {"two CR", "\r\r", {"", "", ""}},
        {"widest is later", "ii\r\nWWWW\nm", {"ii", "WWWW", "m"}},
        {"high bytes count whole", "\xC4\xD6\xDC", {"\xC4\xD6\xDC"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LONG widest = 0, height = 0;
        for (const std::string &line : c.lines) {
            SIZE size = Measure(fc.dc(), line);
            widest = size.cx > widest ? size.cx : widest;
            height += size.cy;
        }
        // Leading counts only between lines: "A\r\n\nB" has three lines and gets it twice, a
        // single line gets none.
        height += metrics.tmExternalLeading * static_cast<LONG>(c.lines.size() - 1);
        SIZE extent = {-7, -7};
        EXPECT_EQ(ZNV_GetTextExtent(fc.context, c.text.c_str(), &extent), 0);
        EXPECT_EQ(extent.cx, widest);
        EXPECT_EQ(extent.cy, height);
    }
}

TEST(TextExtent, HeightIsLinesTimesPitchPlusLeading)
{
    FontContext fc(kFace, kHeight);
    ASSERT_TRUE(fc.Ready());
    TEXTMETRICA metrics;
    ASSERT_TRUE(GetTextMetricsA(fc.dc(), &metrics));
    SIZE extent;
    ASSERT_EQ(ZNV_GetTextExtent(fc.context, "\n\n", &extent), 0);
    // Each of the three empty lines is as tall as an "l", which here is the full tmHeight.
    EXPECT_EQ(extent.cy, 3 * metrics.tmHeight + 2 * metrics.tmExternalLeading);
    ASSERT_EQ(ZNV_GetTextExtent(fc.context, "", &extent), 0);
    EXPECT_EQ(extent.cy, metrics.tmHeight);
    // Even an empty string has a width, that of the "l" measured in its place.
    EXPECT_GT(extent.cx, 0);
}

TEST(TextExtent, FailuresLeaveTheExtentAlone)
{
    // These values are never reset, so every check below also shows that none of the earlier
    // failed calls wrote to the extent.
    SIZE extent = {11, 22};
    EXPECT_EQ(ZNV_GetTextExtent(nullptr, "abc", &extent), -1);
    EXPECT_EQ(extent.cx, 11);
    EXPECT_EQ(extent.cy, 22);

    // No active DC: the platform fails on the null DC and its code is
    // returned.
    ZNV_Context *unbound = ZNV_Initialize();
    ASSERT_NE(unbound, nullptr);
    // Clears any older error, so the nonzero code checked below must come from this call.
    SetLastError(0);
    int32_t result = ZNV_GetTextExtent(unbound, "abc", &extent);
    // The last error is read before any other platform call can replace it.
    EXPECT_EQ(result, static_cast<int32_t>(GetLastError()));
    EXPECT_NE(result, 0);
    EXPECT_EQ(extent.cx, 11);
    EXPECT_EQ(extent.cy, 22);

    // Null string or extent: refused with the invalid-parameter code.
    EXPECT_EQ(ZNV_GetTextExtent(unbound, nullptr, &extent), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(ZNV_GetTextExtent(unbound, "abc", nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(extent.cx, 11);
    // No FontContext owns this context, so the test releases it itself; the EXPECT checks above do
    // not return early and cannot skip this.
    ZNV_Release(unbound);
}

TEST(TextExtent, InternalMeasureReportsSuccessAndFailure)
{
    FontContext fc(kFace, kHeight);
    ASSERT_TRUE(fc.Ready());
    SIZE extent = {0, 0};
    // The internal function returns a Result with a flag and a code, where the public call folds
    // both into one number that is 0 on success.
    EXPECT_FALSE(MeasureTextExtent(fc.context, "abc", &extent).failed);
    EXPECT_EQ(extent.cx, Measure(fc.dc(), "abc").cx);
    ZNV_Context *unbound = ZNV_Initialize();
    ASSERT_NE(unbound, nullptr);
    const Result failed = MeasureTextExtent(unbound, "abc", &extent);
    EXPECT_TRUE(failed.failed);
    // The code is the one the failed platform call left.
    EXPECT_EQ(failed.code, GetLastError());
    ZNV_Release(unbound);
}

}  // namespace
