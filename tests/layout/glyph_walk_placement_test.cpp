// Where ZNV_ExtTextOut puts glyphs: each case draws into a frame buffer and
// compares every pixel (guard rows included) with the same glyphs painted
// at the pens the placement rules give.
#include "support/walk_fixture.h"

#include <math.h>
#include <stdlib.h>

using namespace walk_test;

namespace {

// Pen after one cell increment in `orientation`.
void Advance(int orientation, int *x, int *y, const Glyph &g)
{
    *x += (orientation & 1) ? -g.metrics.gmCellIncX : g.metrics.gmCellIncX;
    *y += (orientation >= 2) ? -g.metrics.gmCellIncY : g.metrics.gmCellIncY;
}

void ExpectSame(const Canvas &actual, const Canvas &expected)
{
    std::string where;
    EXPECT_EQ(Differences(actual, expected, &where), 0) << "first at " << where;
    EXPECT_GT(InkCount(expected), 0) << "the case draws nothing to compare";
}

struct BreakCase {
    int orientation;
    int32_t fontHeight;
    int lineY;  // pen y of the second line
    int sign;   // +1 when the pen advances to larger x
};

class BreakPen : public ::testing::TestWithParam<BreakCase> {};

// "AB", CR LF, "C" from (100, 50): B one cell on, C on the next line.
TEST_P(BreakPen, SecondLineAndAdvance)
{
    const BreakCase c = GetParam();
    Canvas actual(300, 200, c.orientation), expected(300, 200, c.orientation);
    Session s(actual, c.fontHeight);
    ASSERT_TRUE(s.Ready());
    Glyph a = FetchGlyph(s.Dc(), 'A', 0.0), b = FetchGlyph(s.Dc(), 'B', 0.0), cc = FetchGlyph(s.Dc(), 'C', 0.0);
    ASSERT_GT(a.size, 0u);
    ASSERT_EQ(a.metrics.gmCellIncY, 0);

    EXPECT_EQ(s.Draw("AB\r\nC", 100, 50), 0);

    Paint(expected, a, 100, 50, c.orientation);
    Paint(expected, b, 100 + c.sign * a.metrics.gmCellIncX, 50, c.orientation);
    Paint(expected, cc, 100, c.lineY, c.orientation);
    ExpectSame(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(Orientations, BreakPen,
                         ::testing::Values(BreakCase{0, 16, 66, +1}, BreakCase{1, 16, 66, -1}, BreakCase{2, 16, 34, +1},
                                           BreakCase{3, 16, 34, -1},
                                           // A negative height puts later lines the other way.
                                           BreakCase{0, -16, 34, +1}, BreakCase{2, -16, 66, +1}));

// At pi/6 the sine rounds to 0.5 in single precision: with a pitch of 20
// the breaks land 10 and 20 columns on, 17 and 34 rows down.
TEST(GlyphWalk, BreaksAtPiOverSix)
{
    const double angle = M_PI / 6;
    Canvas actual(240, 200, 0, angle), expected(240, 200, 0, angle);
    Session s(actual, 20);
    ASSERT_TRUE(s.Ready());
    EXPECT_EQ(s.Draw("A\nB\nC", 60, 60), 0);
    Paint(expected, FetchGlyph(s.Dc(), 'A', angle), 60, 60, 0);
    Paint(expected, FetchGlyph(s.Dc(), 'B', angle), 70, 77, 0);
    Paint(expected, FetchGlyph(s.Dc(), 'C', angle), 80, 94, 0);
    ExpectSame(actual, expected);
    EXPECT_EQ(actual.target.angle, angle);
}

// Breaks at negative angles, a host's own and the one the library makes
// when a step passes 180 degrees (3.1 + 0.1 comes back as -0.0584): the
// break offsets (pitch sin, pitch cos) per line truncate toward zero, so
// -1.997 is -1, not -2.
TEST(GlyphWalk, BreaksAtNegativeAngles)
{
    struct Case {
        double angle, step;
        double drawnAt;  // the angle after the draw's step
        int pens[3][2];  // the three lines' pens from (60, 60)
    } cases[] = {
        {-0.1, 0.0, -0.1, {{60, 60}, {59, 79}, {57, 99}}},
        {3.1, 0.1, -0.058407346410000116, {{60, 60}, {59, 79}, {58, 99}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        Canvas actual(240, 200, 0, c.angle, c.step), expected(240, 200, 0, c.drawnAt);
        Session s(actual, 20);
        ASSERT_TRUE(s.Ready());
        EXPECT_EQ(s.Draw("A\nB\nC", 60, 60), 0);
        EXPECT_EQ(actual.target.angle, c.drawnAt);
        const char *letters = "ABC";
        for (int line = 0; line < 3; ++line)
            Paint(expected, FetchGlyph(s.Dc(), letters[line], c.drawnAt), c.pens[line][0], c.pens[line][1], 0);
        ExpectSame(actual, expected);
    }
}

struct RowCase {
    int orientation;
};

class GlyphRows : public ::testing::TestWithParam<int> {};

// The ink box of one glyph against its metrics: the bitmap's top row at
// pen y - oy + 1 (orientations 0, 1) or pen y + oy - 1 (2, 3); its first
// column at pen x + ox, or pen x - ox when mirrored.
TEST_P(GlyphRows, StartRowTargetRowsAndColumnCursor)
{
    const int orientation = GetParam();
    Canvas actual(200, 200, orientation), expected(200, 200, orientation);
    Session s(actual, 40);
    ASSERT_TRUE(s.Ready());
    Glyph h = FetchGlyph(s.Dc(), 'H', 0.0);
    ASSERT_GT(h.size, 0u);
    const int H = (int)h.metrics.gmBlackBoxY, W = (int)h.metrics.gmBlackBoxX;
    const int ox = h.metrics.gmptGlyphOrigin.x, oy = h.metrics.gmptGlyphOrigin.y;

    EXPECT_EQ(s.Draw("H", 100, 100), 0);

    Box box = InkBox(actual);
    ASSERT_FALSE(box.Empty());
    if (orientation < 2) {
        EXPECT_EQ(box.top, 100 - oy + 1);
        EXPECT_EQ(box.bottom, 100 + H - oy);  // the start row: the bottom bitmap row
    } else {
        EXPECT_EQ(box.top, 100 + oy - H);  // the start row, rows now running down
        EXPECT_EQ(box.bottom, 100 + oy - 1);
    }
    if (orientation & 1) {
        EXPECT_EQ(box.right, 100 - ox);
        EXPECT_EQ(box.left, 100 - ox - (W - 1));
    } else {
        EXPECT_EQ(box.left, 100 + ox);
        EXPECT_EQ(box.right, 100 + ox + W - 1);
    }
    Paint(expected, h, 100, 100, orientation);
    ExpectSame(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(Orientations, GlyphRows, ::testing::Values(0, 1, 2, 3));

// Rows 0 to height - 2 take pixels; a glyph row aimed at height - 1 or at
// -1 is skipped and the rows after it still land one row further on.
TEST(GlyphWalk, RowClipAtHeightMinusTwoAndMinusOne)
{
    for (int orientation : {0, 2}) {
        SCOPED_TRACE(orientation);
        Canvas actual(120, 100, orientation), expected(120, 100, orientation);
        Session s(actual, 40);
        ASSERT_TRUE(s.Ready());
        Glyph h = FetchGlyph(s.Dc(), 'H', 0.0);
        ASSERT_GT(h.size, 0u);
        const int oy = h.metrics.gmptGlyphOrigin.y, H = (int)h.metrics.gmBlackBoxY;
        // One H straddling row 99, one straddling row 0.
        const int low = orientation < 2 ? 99 + oy - H / 2 : 99 - oy + H / 2;
        const int high = orientation < 2 ? oy - H / 2 : -oy + H / 2;
        EXPECT_EQ(s.Draw("H", 10, low), 0);
        EXPECT_EQ(s.Draw("H", 60, high), 0);
        Paint(expected, h, 10, low, orientation);
        Paint(expected, h, 60, high, orientation);
        ExpectSame(actual, expected);

        // Every row of an H has ink, so the clipped rows show plainly.
        Box box = InkBox(actual);
        EXPECT_EQ(box.top, 0);
        EXPECT_EQ(box.bottom, 98);
    }
}

struct UnitCase {
    const char *text;
    int lines;  // breaks before B
};

class BreakUnits : public ::testing::TestWithParam<UnitCase> {};

TEST_P(BreakUnits, OneBreakPerUnit)
{
    const UnitCase c = GetParam();
    Canvas actual(100, 150), expected(100, 150);
    Session s(actual, 16);
    ASSERT_TRUE(s.Ready());
    EXPECT_EQ(s.Draw(c.text, 20, 30), 0);
    Paint(expected, FetchGlyph(s.Dc(), 'A', 0.0), 20, 30, 0);
    Paint(expected, FetchGlyph(s.Dc(), 'B', 0.0), 20, 30 + 16 * c.lines, 0);
    ExpectSame(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, BreakUnits,
                         ::testing::Values(UnitCase{"A\r\n\nB", 2}, UnitCase{"A\n\rB", 1}, UnitCase{"A\r\rB", 2},
                                           UnitCase{"A\r\n\r\nB", 2}, UnitCase{"A\r\n\n\rB", 2}, UnitCase{"A\rB", 1},
                                           UnitCase{"A\n\n\nB", 3}));

// A blank glyph (size 0) still moves the pen by its cell.
TEST(GlyphWalk, SpaceAdvancesByItsCell)
{
    Canvas actual(200, 100), expected(200, 100);
    Session s(actual, 20);
    ASSERT_TRUE(s.Ready());
    Glyph a = FetchGlyph(s.Dc(), 'A', 0.0), space = FetchGlyph(s.Dc(), ' ', 0.0);
    ASSERT_NE(space.size, GDI_ERROR);
    ASSERT_GT(space.metrics.gmCellIncX, 0);
    EXPECT_EQ(s.Draw("A  A", 10, 50), 0);
    Paint(expected, a, 10, 50, 0);
    Paint(expected, a, 10 + a.metrics.gmCellIncX + 2 * space.metrics.gmCellIncX, 50, 0);
    ExpectSame(actual, expected);
}

// Rotated text: each pen advance follows the rotated cell increment.
TEST(GlyphWalk, RotatedAdvanceFollowsCellIncrement)
{
    const double angle = 0.5;
    for (int orientation : {0, 1, 2, 3}) {
        SCOPED_TRACE(orientation);
        Canvas actual(300, 300, orientation, angle), expected(300, 300, orientation, angle);
        Session s(actual, 30);
        ASSERT_TRUE(s.Ready());
        EXPECT_EQ(s.Draw("WAVE", 150, 150), 0);
        int x = 150, y = 150;
        for (char ch : std::string("WAVE")) {
            Glyph g = FetchGlyph(s.Dc(), (unsigned char)ch, angle);
            Paint(expected, g, x, y, orientation);
            Advance(orientation, &x, &y, g);
        }
        ExpectSame(actual, expected);
    }
}

// Direction 3 at angle 0: the preparation moves the first line up by two
// text heights and every later line counts from there, so "abc" stands as
// c, b, a from top to bottom.
TEST(GlyphWalk, VerticalReversedLinesStartFromTheMovedPen)
{
    Canvas actual(100, 200), expected(100, 200);
    Session s(actual, 16);
    ASSERT_TRUE(s.Ready());
    SIZE extent = {0, 0};
    ASSERT_EQ(ZNV_GetTextExtent(s.context, "abc", &extent), 0);
    EXPECT_EQ(s.Draw("abc", 40, 120, 3), 0);
    const int top = 120 - 2 * (int)extent.cy;
    Paint(expected, FetchGlyph(s.Dc(), 'c', 0.0), 40, top, 0);
    Paint(expected, FetchGlyph(s.Dc(), 'b', 0.0), 40, top + 16, 0);
    Paint(expected, FetchGlyph(s.Dc(), 'a', 0.0), 40, top + 32, 0);
    ExpectSame(actual, expected);
}

// Direction 1 with two lines: the reversed lines both start at the pen the
// preparation moved left by (n - 1) / n of the widest line.
TEST(GlyphWalk, ReversedLinesStartFromTheMovedPen)
{
    Canvas actual(200, 100), expected(200, 100);
    Session s(actual, 16);
    ASSERT_TRUE(s.Ready());
    SIZE extent = {0, 0};
    ASSERT_EQ(ZNV_GetTextExtent(s.context, "ab\ncd", &extent), 0);
    EXPECT_EQ(s.Draw("ab\ncd", 120, 40, 1), 0);
    const int x = 120 - (int)(4.0 / 5.0 * extent.cx);
    Glyph a = FetchGlyph(s.Dc(), 'a', 0.0), b = FetchGlyph(s.Dc(), 'b', 0.0), c = FetchGlyph(s.Dc(), 'c', 0.0),
          d = FetchGlyph(s.Dc(), 'd', 0.0);
    Paint(expected, d, x, 40, 0);
    Paint(expected, c, x + d.metrics.gmCellIncX, 40, 0);
    Paint(expected, b, x, 56, 0);
    Paint(expected, a, x + b.metrics.gmCellIncX, 56, 0);
    ExpectSame(actual, expected);
}

// Directions 2 and 3 put one character a line.
TEST(GlyphWalk, VerticalOneCharacterALine)
{
    Canvas actual(100, 200), expected(100, 200);
    Session s(actual, 16);
    ASSERT_TRUE(s.Ready());
    EXPECT_EQ(s.Draw("xyz", 30, 30, 2), 0);
    Paint(expected, FetchGlyph(s.Dc(), 'x', 0.0), 30, 30, 0);
    Paint(expected, FetchGlyph(s.Dc(), 'y', 0.0), 30, 46, 0);
    Paint(expected, FetchGlyph(s.Dc(), 'z', 0.0), 30, 62, 0);
    ExpectSame(actual, expected);
}

TEST(GlyphWalk, EmptyTextStillStepsTheAngle)
{
    Canvas canvas(100, 100, 0, 0.0, 0.1);
    Session s(canvas, 16);
    ASSERT_TRUE(s.Ready());
    EXPECT_EQ(s.Draw("", 10, 50), 0);
    EXPECT_EQ(InkCount(canvas), 0);
    EXPECT_NEAR(canvas.target.angle, 0.1, 1e-9);
    EXPECT_EQ(s.Draw("", 10, 50), 0);
    EXPECT_NEAR(canvas.target.angle, 0.2, 1e-9);
}

// An orientation outside 0..3 draws nothing but the angle still steps.
TEST(GlyphWalk, UnknownOrientationDrawsNothing)
{
    for (int orientation : {4, -1, 7}) {
        SCOPED_TRACE(orientation);
        Canvas canvas(200, 100, orientation, 0.0, 0.1);
        Session s(canvas, 16);
        ASSERT_TRUE(s.Ready());
        EXPECT_EQ(s.Draw("AB\r\nC", 50, 50), 0);
        EXPECT_EQ(InkCount(canvas), 0);
        EXPECT_NEAR(canvas.target.angle, 0.1, 1e-9);
    }
}

// A NaN or infinite angle or step: the angle is written back as the
// arithmetic gives it and the result is 0, but no glyph is drawn (its
// matrix would be every entry -32768, a glyph tens of thousands of pixels
// a side). A finite angle, however large, still draws.
TEST(GlyphWalk, NonFiniteAngleDrawsNoGlyph)
{
    const double nan = NAN, inf = INFINITY;
    struct Case {
        double angle, step;
        bool finiteAfter;
    };
    const Case cases[] = {{nan, 0.0, false},  {inf, 0.0, false}, {-inf, 0.0, false}, {0.0, inf, false},
                          {0.0, -inf, false}, {0.5, nan, false}, {1e300, 0.0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.angle) + " step " + std::to_string(c.step));
        Canvas canvas(200, 100, 0, c.angle, c.step);
        Session s(canvas, 16);
        ASSERT_TRUE(s.Ready());
        EXPECT_EQ(s.Draw("end.\r\nAg", 40, 50), 0);
        EXPECT_EQ(InkCount(canvas) > 0, c.finiteAfter);
        EXPECT_EQ(std::isfinite(canvas.target.angle), c.finiteAfter);
    }
    // A step of infinity comes back as minus infinity (reflected past 180).
    Canvas stepped(200, 100, 0, 0.0, INFINITY);
    Session s(stepped, 16);
    s.Draw("A", 40, 50);
    EXPECT_TRUE(std::isinf(stepped.target.angle) && stepped.target.angle < 0);
}

TEST(GlyphWalk, NullContextAndNoTarget)
{
    Canvas canvas(100, 100, 0, 0.0, 0.1);
    ZNV_TextRequest request;
    memset(&request, 0, sizeof request);
    request.text = "A";
    request.length = 1;
    EXPECT_EQ(ZNV_ExtTextOut(nullptr, 0, 0, &request, nullptr), -1);

    ZNV_Context *context = ZNV_Initialize();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(ZNV_ExtTextOut(context, 10, 10, &request, nullptr), 0);
    // A request that is not there draws as empty text: the angle steps.
    ZNV_SetDevice(context, nullptr, 0, &canvas.target, 0);
    EXPECT_EQ(ZNV_ExtTextOut(context, 10, 10, nullptr, nullptr), 0);
    EXPECT_NEAR(canvas.target.angle, 0.1, 1e-9);
    EXPECT_EQ(InkCount(canvas), 0);
    ZNV_Release(context);
}

// The code the platform calls of a draw leave, in the order the draw makes
// them: the color and font queries, the measurement of the text, then a
// size query (and a fetch when there is a bitmap) for each character of
// `walked` (single-byte text, in the order the direction walks it).
DWORD LastErrorOfTheCalls(ZNV_Context *context, const char *text, const std::string &walked, double angle)
{
    SetLastError(0x1234);
    HDC dc = ActiveDC(context);
    if (dc)
        GetTextColor(dc);
    LOGFONTA font;
    GetObjectA(context->font, (int)sizeof font, &font);
    SIZE extent;
    ZNV_GetTextExtent(context, text, &extent);
    const MAT2 matrix = Rotation(angle);
    for (char c : walked) {
        if (c == '\r' || c == '\n' || !dc)
            continue;
        GLYPHMETRICS metrics;
        std::vector<uint8_t> bits;
        DWORD size = GetGlyphOutlineA(dc, (unsigned char)c, GGO_BITMAP, &metrics, 0, nullptr, &matrix);
        if (size != GDI_ERROR && size > 0) {
            bits.resize(size);
            GetGlyphOutlineA(dc, (unsigned char)c, GGO_BITMAP, &metrics, size, bits.data(), &matrix);
        }
    }
    return GetLastError();
}

// After a draw the last-error code is the one its platform calls leave in
// the order the draw makes them, above all the measurement's when it fails
// and no later call sets one: with no active DC, a DC deleted behind the
// context's back, a font with no realised instance (no font installed) and
// a glyph the font cannot load, also for empty and break-only text, where
// no glyph is asked for. Where every call succeeds the code is the one
// from before. Every direction, at an exact angle (where the reversed
// directions read the extent) and at another. The program runs again in
// the empty font set and in the one with the hostile fonts.
TEST(GlyphWalk, LastErrorIsTheMeasurementsOne)
{
    const char *setName = getenv("ZNV_TEST_FONTSET");
    const std::string set = setName ? setName : "";
    enum Target { UNBOUND, STALE_DC, FONT, NO_INSTANCE, BROKEN_FONT };
    struct Case {
        Target target;
        const char *text;
        bool fails;  // the measurement fails
    };
    const Case cases[] = {
        {UNBOUND, "AB", true},
        {UNBOUND, "", true},
        {STALE_DC, "AB", true},
        {STALE_DC, "", true},
        {STALE_DC, "\r\n", true},
        {STALE_DC, "A\n\nB", true},
        {FONT, "AB", false},
        {FONT, "\r\nA\n", false},
        {FONT, "", false},
        {NO_INSTANCE, "AB", true},
        {NO_INSTANCE, "\n", true},
        {NO_INSTANCE, "", true},
        // "W" cannot be loaded (the hostile fonts' "Hostile Glyph"): it
        // measures 0 wide, as in wine, and the text measures.
        {BROKEN_FONT, "AW", false},
        {BROKEN_FONT, "W", false},
        {BROKEN_FONT, "A\r\n", false},
    };
    int run = 0;
    for (const Case &c : cases) {
        // DejaVu Sans is in the standard and the hostile sets.
        if ((c.target == BROKEN_FONT && set != "hostile") || (c.target == NO_INSTANCE) != (set == "empty") ||
            (set == "empty" && c.target == FONT) || (set == "empty" && c.target == STALE_DC))
            continue;
        ++run;
        for (double angle : {0.0, 0.1}) {
            for (int32_t direction = 0; direction < 4; ++direction) {
                SCOPED_TRACE(std::to_string(c.target) + " \"" + c.text + "\" angle " + std::to_string(angle) +
                             " direction " + std::to_string(direction));
                Canvas canvas(100, 100, 0, angle);
                ZNV_DeviceTarget device;
                memset(&device, 0, sizeof device);
                device.angle = angle;
                ZNV_Context *context = ZNV_Initialize();
                ASSERT_NE(context, nullptr);
                ZNV_FontDesc font;
                memset(&font, 0, sizeof font);
                font.height = 16;
                font.weight = 400;
                strcpy(font.faceName, c.target == BROKEN_FONT ? "Hostile Glyph" : "DejaVu Sans");
                const bool placed = c.target != NO_INSTANCE;  // no font to match it with
                if (c.target == STALE_DC) {
                    device.hdc = CreateCompatibleDC(nullptr);
                    ZNV_SetDevice(context, &device, 0, nullptr, 0);
                    ASSERT_EQ(ZNV_CreateFont(context, &font), 0);
                    DeleteDC(device.hdc);
                } else if (c.target != UNBOUND) {
                    ZNV_SetDevice(context, nullptr, 0, &canvas.target, 0);
                    ASSERT_EQ(ZNV_CreateFont(context, &font), 0);
                    if (placed) {
                        ASSERT_STREQ(font.faceName, c.target == BROKEN_FONT ? "Hostile Glyph" : "DejaVu Sans");
                    }
                }
                SetLastError(0x1234);
                SIZE extent;
                EXPECT_EQ(ZNV_GetTextExtent(context, c.text, &extent) != 0, c.fails);

                std::string walked(c.text);
                if (direction == 1 || direction == 3)
                    walked.assign(walked.rbegin(), walked.rend());
                const DWORD expected = LastErrorOfTheCalls(context, c.text, walked, angle);
                if (!c.fails) {
                    EXPECT_EQ(expected, 0x1234u);
                }
                ZNV_TextRequest request;
                memset(&request, 0, sizeof request);
                request.text = c.text;
                request.length = (int32_t)strlen(c.text);
                request.direction = direction;
                SetLastError(0x1234);
                EXPECT_EQ(ZNV_ExtTextOut(context, 10, 50, &request, nullptr), 0);
                EXPECT_EQ(GetLastError(), expected);
                if (c.target == FONT && strchr(c.text, 'A') && direction < 2) {
                    EXPECT_GT(InkCount(canvas), 0);
                }
                ZNV_Release(context);
            }
        }
    }
    EXPECT_GE(run, 3) << "font set " << set;
}

// The request and its text come back as they went in, even in the
// directions that reverse the text.
TEST(GlyphWalk, RequestIsNeverWritten)
{
    Canvas canvas(200, 200);
    Session s(canvas, 16);
    ASSERT_TRUE(s.Ready());
    for (int direction = 0; direction < 5; ++direction) {
        SCOPED_TRACE(direction);
        char text[] = "ab\r\ncd";
        ZNV_TextRequest request;
        memset(&request, 0x5A, sizeof request);
        request.text = text;
        request.length = 6;
        request.direction = direction;
        ZNV_TextRequest before = request;
        EXPECT_EQ(ZNV_ExtTextOut(s.context, 100, 100, &request, &s.font), 0);
        EXPECT_EQ(memcmp(&before, &request, sizeof request), 0);
        EXPECT_STREQ(text, "ab\r\ncd");
    }
}

// A length past the NUL, or negative, never makes the walk read or write
// beyond the text: it stops at the NUL.
TEST(GlyphWalk, LengthIsBoundedByTheText)
{
    Canvas actual(200, 100), expected(200, 100);
    Session s(actual, 16);
    ASSERT_TRUE(s.Ready());
    ZNV_TextRequest request;
    memset(&request, 0, sizeof request);
    request.text = "AB";
    request.length = 1000;
    EXPECT_EQ(ZNV_ExtTextOut(s.context, 20, 50, &request, &s.font), 0);
    Glyph a = FetchGlyph(s.Dc(), 'A', 0.0), b = FetchGlyph(s.Dc(), 'B', 0.0);
    Paint(expected, a, 20, 50, 0);
    Paint(expected, b, 20 + a.metrics.gmCellIncX, 50, 0);
    ExpectSame(actual, expected);

    request.length = -5;
    Canvas other(200, 100);
    ZNV_SetDevice(s.context, nullptr, 0, &other.target, 0);
    ASSERT_EQ(ZNV_CreateFont(s.context, &s.font), 0);
    ZNV_SetTextColor(s.context, INK);  // the new memory DC starts black
    EXPECT_EQ(ZNV_ExtTextOut(s.context, 20, 50, &request, &s.font), 0);
    EXPECT_EQ(InkCount(other), 0);

    // A shorter length draws only that many bytes.
    request.length = 1;
    EXPECT_EQ(ZNV_ExtTextOut(s.context, 20, 50, &request, &s.font), 0);
    EXPECT_GT(InkCount(other), 0);
    Canvas onlyA(200, 100);
    Paint(onlyA, a, 20, 50, 0);
    std::string where;
    EXPECT_EQ(Differences(other, onlyA, &where), 0) << where;
}

// Before any font exists the line pitch is 0: every line starts on the
// first line's pen.
TEST(GlyphWalk, NoFontGivesNoLinePitch)
{
    Canvas canvas(200, 100);
    ZNV_Context *context = ZNV_Initialize();
    ASSERT_NE(context, nullptr);
    ZNV_SetDevice(context, nullptr, 0, &canvas.target, 0);
    ZNV_SetTextColor(context, INK);
    context->logFont->lfHeight = 1234;  // what a previous font would have left
    ZNV_TextRequest request;
    memset(&request, 0, sizeof request);
    request.text = "I\nI";
    request.length = 3;
    EXPECT_EQ(ZNV_ExtTextOut(context, 20, 50, &request, nullptr), 0);
    EXPECT_EQ(context->logFont->lfHeight, 0);
    ZNV_Release(context);
}

// The ink color is the one the DC holds when the draw starts; no pixel of
// another color appears (no background), whatever the background mode.
TEST(GlyphWalk, InkOnlyInTheTextColor)
{
    Canvas canvas(200, 100);
    Session s(canvas, 24);
    ASSERT_TRUE(s.Ready());
    ZNV_SetBkMode(s.context, OPAQUE);
    ZNV_SetBkColor(s.context, 0x00FF00FF);
    ZNV_SetTextColor(s.context, 0x00ABCDEF);
    EXPECT_EQ(s.Draw("Mix 42", 10, 50), 0);
    int ink = 0;
    for (uint32_t w : canvas.words) {
        EXPECT_TRUE(w == BACKGROUND || w == 0x00ABCDEFu) << std::hex << w;
        ink += w == 0x00ABCDEFu;
    }
    EXPECT_GT(ink, 50);
}

}  // namespace

namespace {

// A frame buffer bound without pixel memory takes no pixel (rather than a
// write through a null pointer); the draw still steps the angle.
TEST(GlyphWalk, NullPixelMemoryIsNotWritten)
{
    Canvas canvas(100, 100, 0, 0.0, 0.1);
    Session s(canvas, 16);
    ASSERT_TRUE(s.Ready());
    canvas.target.pixels = nullptr;
    EXPECT_EQ(s.Draw("AB\nC", 10, 50), 0);
    EXPECT_NEAR(canvas.target.angle, 0.1, 1e-9);
    EXPECT_EQ(InkCount(canvas), 0);
}

}  // namespace

namespace {

// Glyphs wider than 32 pixels have rows of two or more 32-bit words; the
// walk steps through the bitmap by the whole row.
TEST(GlyphWalk, WideGlyphRows)
{
    for (int orientation : {0, 3}) {
        SCOPED_TRACE(orientation);
        Canvas actual(300, 200, orientation), expected(300, 200, orientation);
        Session s(actual, 90);
        ASSERT_TRUE(s.Ready());
        Glyph w = FetchGlyph(s.Dc(), 'W', 0.0), m = FetchGlyph(s.Dc(), 'm', 0.0);
        ASSERT_GT(w.metrics.gmBlackBoxX, 32u);
        ASSERT_EQ(w.RowBytes(), 4 * (int)((w.metrics.gmBlackBoxX + 31) / 32));
        const int x = orientation & 1 ? 280 : 20;
        const int y = orientation < 2 ? 120 : 80;
        EXPECT_EQ(s.Draw("Wm", x, y), 0);
        Paint(expected, w, x, y, orientation);
        Paint(expected, m, orientation & 1 ? x - w.metrics.gmCellIncX : x + w.metrics.gmCellIncX, y, orientation);
        std::string where;
        EXPECT_EQ(Differences(actual, expected, &where), 0) << where;
        EXPECT_GT(InkCount(expected), 0);
    }
}

}  // namespace
