// Layout preparation on a real font: the walked string of each direction
// and the pen moves of the reversed directions at the exact angles.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "support/font_context.h"
#include "layout/layout_prep.h"

namespace {

// Half of this value converts to exactly 90 degrees, while kNearestPi / 2 falls just short, so the
// quarter-turn rows below move the pen only when they are built from this constant.
const double kPi = 3.14159265359;
const double kNearestPi = 3.141592653589793;
const int32_t kX = 500, kY = 300;

struct Prepared {
    std::string layout;     // up to the NUL
    std::string textCopy;   // after the step (directions 1 and 3 reverse it)
    std::vector<char> raw;  // the whole layout buffer, with a guard byte
    SIZE extent;
    int32_t x, y;
};

Prepared Prepare(ZNV_Context *context, const std::string &text, int32_t direction)
{
    Prepared p;
    int32_t n = static_cast<int32_t>(text.size());
    // The step may reverse its text in place, so it gets a writable, NUL-terminated copy and the
    // caller's string stays intact.
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    // Room for the longest form, three bytes per character (the character, CR, LF), then the NUL
    // and one guard byte. For "ab" that is 8 bytes: 0 to 5 text, 6 the NUL, 7 the guard.
    p.raw.assign(3 * n + 2, '#');
    // A value no measurement gives, so a test that later reads 0 knows the step wrote it.
    p.extent = {-5, -5};
    p.x = kX;
    p.y = kY;
    Result measurement = Success();
    PrepareLayout(context, &p.extent, n, direction, false, copy.data(), p.raw.data(), &p.x, &p.y, &measurement);
    // The bounded length keeps the read inside the buffer even if no NUL was written.
    p.layout = std::string(p.raw.data(), strnlen(p.raw.data(), p.raw.size()));
    p.textCopy = copy.data();
    return p;
}

struct LayoutFixture : testing::Test {
    FontContext fc{"DejaVu Sans", -20};
    // A fatal failure here makes gtest skip the test body, so no test runs on a font that is not
    // ready.
    void SetUp() override { ASSERT_TRUE(fc.Ready()); }
    void Bind(double angle, int32_t orientation)
    {
        fc.target.angle = angle;
        fc.target.orientation = orientation;
    }
    // Uses EXPECT because gtest's ASSERT macros need a function that returns void.
    SIZE Extent(const char *text)
    {
        SIZE size = {0, 0};
        EXPECT_EQ(ZNV_GetTextExtent(fc.context, text, &size), 0);
        return size;
    }
};

TEST_F(LayoutFixture, BuffersOfEachDirection)
{
    struct Case {
        const char *text;
        int32_t direction;
        std::string layout;
    } cases[] = {
        {"Hello", 0, "Hello"},
        {"abc", 1, "cba"},
        {"ab", 2, std::string("a\r\nb\r\n")},
        {"abc", 3, std::string("c\r\nb\r\na\r\n")},
        {"ab\r\ncd", 1, std::string("dc\n\rba")},  // the pair turns into LF CR
        {"\xC4\xD6", 1, "\xD6\xC4"},               // byte-wise, as a DBCS pair would be
        {"", 0, ""},
        {"", 1, ""},
        {"", 2, ""},
        {"", 3, ""},
    };
    Bind(0.0, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " direction " << c.direction);
        Prepared p = Prepare(fc.context, c.text, c.direction);
        EXPECT_EQ(p.layout, c.layout);
        // The vertical forms fill 3n bytes and the NUL, nothing past it.
        size_t n = strlen(c.text);
        // For "ab" in direction 2 the NUL belongs at index 6 and the '#' must survive at 7; for
        // empty text these are indexes 0 and 1.
        if (c.direction >= 2) {
            EXPECT_EQ(p.raw[3 * n], '\0');
            EXPECT_EQ(p.raw[3 * n + 1], '#');
        }
    }
}

TEST_F(LayoutFixture, MeasuresTheTextBeforeReversing)
{
    Bind(0.0, 0);
    Prepared p = Prepare(fc.context, "ab\ncde", 1);
    SIZE want = Extent("ab\ncde");
    EXPECT_EQ(p.extent.cx, want.cx);
    EXPECT_EQ(p.extent.cy, want.cy);
    EXPECT_EQ(p.textCopy, "edc\nba");
}

TEST_F(LayoutFixture, ReversedLineMovesByOrientationAndAngle)
{
    // (n - 1) / n of the width, truncated: "abcde" gives 0.8 W.
    const char *text = "abcde";
    SIZE extent = Extent(text);
    // The division is done in floating point, since 4 / 5 in integers would be 0. A width of 51
    // gives 40.8, so the pen moves 40.
    const int32_t a = static_cast<int32_t>((4.0 / 5.0) * extent.cx);
    // With a zero move, the rows for +a, -a and 0 could not be told apart.
    ASSERT_GT(a, 0);
    // At 0 degrees x moves, left for even orientations and right for odd ones; at 180 degrees
    // those signs swap. At 90 degrees y moves instead, down for orientations 0 and 1 and up for 2
    // and 3.
    struct Case {
        double angle;
        int32_t orientation;
        int32_t dx, dy;
    } cases[] = {
        {0.0, 0, -a, 0},
        {0.0, 1, +a, 0},
        {0.0, 2, -a, 0},
        {0.0, 3, +a, 0},
        {kPi / 2, 0, 0, +a},
        {kPi / 2, 1, 0, +a},
        {kPi / 2, 2, 0, -a},
        {kPi / 2, 3, 0, -a},
        {kPi, 0, +a, 0},
        {kPi, 1, -a, 0},
        {kPi, 2, +a, 0},
        {kPi, 3, -a, 0},
        // Angles that miss the exact values move nothing.
        {0.1, 0, 0, 0},
        {kNearestPi / 2, 0, 0, 0},  // 89.99999999999407 degrees
        {-kPi / 2, 0, 0, 0},        // 270.00000000000006 degrees
        {3 * kPi / 2, 2, 0, 0},
        {NAN, 0, 0, 0},
        // An orientation outside 0..3 moves nothing.
        {0.0, 4, 0, 0},
        {0.0, -1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " orientation " << c.orientation);
        Bind(c.angle, c.orientation);
        Prepared p = Prepare(fc.context, text, 1);
        // The string is reversed in every row, including those where the pen stays put.
        EXPECT_EQ(p.layout, "edcba");
        EXPECT_EQ(p.x, kX + c.dx);
        EXPECT_EQ(p.y, kY + c.dy);
    }
}

TEST_F(LayoutFixture, ReversedVerticalMovesByAngleOnly)
{
    const char *text = "abc";
    SIZE extent = Extent(text);
    // Three characters on a line each put the last one two lines from the first, and the extent of
    // the one-line "abc" gives the height of a line.
    const int32_t b = 2 * extent.cy;
    ASSERT_GT(b, 0);
    struct Case {
        double angle;
        int32_t dx, dy;
    } cases[] = {
        {0.0, 0, -b}, {kPi / 2, -b, 0}, {kPi, 0, +b}, {-kPi / 2, 0, 0}, {0.1, 0, 0}, {NAN, 0, 0},
    };
    for (const Case &c : cases) {
        // The expected move is the same for all four orientations, unlike in direction 1.
        for (int32_t orientation = 0; orientation <= 3; ++orientation) {
            SCOPED_TRACE(testing::Message() << "angle " << c.angle << " orientation " << orientation);
            Bind(c.angle, orientation);
            Prepared p = Prepare(fc.context, text, 3);
            EXPECT_EQ(p.x, kX + c.dx);
            EXPECT_EQ(p.y, kY + c.dy);
        }
    }
}

TEST_F(LayoutFixture, SingleCharacterOrOtherDirectionsMoveNothing)
{
    Bind(0.0, 0);
    // With n = 1 the factor n - 1 is zero, so directions 1 and 3 have nothing to move by; 0 and 2
    // stay put for the longer "Hello" too.
    for (int32_t direction : {0, 1, 2, 3}) {
        Prepared p = Prepare(fc.context, "W", direction);
        EXPECT_EQ(p.x, kX);
        EXPECT_EQ(p.y, kY);
    }
    Prepared wide = Prepare(fc.context, "Hello", 0);
    EXPECT_EQ(wide.x, kX);
    Prepared vertical = Prepare(fc.context, "Hello", 2);
    EXPECT_EQ(vertical.y, kY);
}

TEST_F(LayoutFixture, UnknownDirectionLeavesAnEmptyString)
{
    Bind(0.0, 0);
    for (int32_t direction : {4, -1, 100}) {
        SCOPED_TRACE(direction);
        Prepared p = Prepare(fc.context, "abc", direction);
        // The buffer starts out filled with '#', so an empty result proves that a NUL was written
        // at its start.
        EXPECT_EQ(p.layout, "");
        EXPECT_EQ(p.textCopy, "abc");
        EXPECT_EQ(p.x, kX);
        EXPECT_EQ(p.y, kY);
    }
}

TEST(LayoutPrep, FailedMeasurementMeansNoMove)
{
    // A frame buffer that has no memory DC: nothing can be measured.
    ZNV_BitmapTarget target;
    // Zeroed angle and orientation are a case where directions 1 and 3 do move measurable text, so
    // a still pen here comes from the zero extent.
    memset(&target, 0, sizeof target);
    target.format = 32;
    ZNV_Context context;
    memset(&context, 0, sizeof context);
    context.bitmap = &target;
    for (int32_t direction : {1, 3}) {
        Prepared p = Prepare(&context, "abc", direction);
        EXPECT_EQ(p.extent.cx, 0);
        EXPECT_EQ(p.extent.cy, 0);
        EXPECT_EQ(p.x, kX);
        EXPECT_EQ(p.y, kY);
    }
    // A failed measurement does not stop the reversal; only the pen move is lost.
    EXPECT_EQ(Prepare(&context, "abc", 1).layout, "cba");
}

}  // namespace
