// On the 9x family the platform reports the y cell increment with the other
// sign, and the walk turns it back. Steered through the platform's version
// hook, so Linux only.
#include "support/walk_fixture.h"

#include <znvgdi_testing.h>

using namespace walk_test;

namespace {

struct VersionOverride {
    explicit VersionOverride(DWORD version) { znvgdi_SetVersionOverride(version); }
    ~VersionOverride() { znvgdi_ClearVersionOverride(); }
};

// Rotated "AV": the V lands where the pen moved by (incX, -incY) of A.
TEST(Family9x, CellIncrementYIsNegated)
{
    const double angle = 0.6;
    for (int orientation : {0, 2}) {
        SCOPED_TRACE(orientation);
        Canvas nt(300, 300, orientation, angle), nine(300, 300, orientation, angle),
            expectedNine(300, 300, orientation, angle);
        Session s(nt, 40);
        ASSERT_TRUE(s.Ready());
        Glyph a = FetchGlyph(s.Dc(), 'A', angle), v = FetchGlyph(s.Dc(), 'V', angle);
        ASSERT_NE(a.metrics.gmCellIncY, 0) << "the case needs a vertical increment";

        EXPECT_EQ(s.Draw("AV", 150, 150), 0);
        {
            VersionOverride override(0x80000A04u);
            ZNV_SetDevice(s.context, nullptr, 0, &nine.target, 0);
            ASSERT_EQ(ZNV_CreateFont(s.context, &s.font), 0);
            ZNV_SetTextColor(s.context, INK);
            EXPECT_EQ(s.Draw("AV", 150, 150), 0);
        }
        const int ySign = orientation >= 2 ? -1 : 1;
        Paint(expectedNine, a, 150, 150, orientation);
        Paint(expectedNine, v, 150 + a.metrics.gmCellIncX, 150 - ySign * a.metrics.gmCellIncY, orientation);
        std::string where;
        EXPECT_EQ(Differences(nine, expectedNine, &where), 0) << where;
        EXPECT_GT(Differences(nine, nt, nullptr), 0);
    }
}

// A text long enough that the call keeps its glyphs steps by the same
// turned-back increments from its copies.
TEST(Family9x, KeptGlyphsStepTheSameWay)
{
    const double angle = 0.6;
    for (int orientation : {0, 3}) {
        SCOPED_TRACE(orientation);
        Canvas nine(300, 300, orientation, angle), expected(300, 300, orientation, angle);
        Session s(nine, 20);
        ASSERT_TRUE(s.Ready());
        const Glyph glyphs[2] = {FetchGlyph(s.Dc(), 'A', angle), FetchGlyph(s.Dc(), 'V', angle)};
        std::string text;
        for (int i = 0; i < 40; ++i)
            text += "AV";
        VersionOverride override(0x80000A04u);
        ASSERT_EQ(ZNV_CreateFont(s.context, &s.font), 0);
        ZNV_SetTextColor(s.context, INK);
        EXPECT_EQ(s.Draw(text.c_str(), 20, 250), 0);
        const int xSign = orientation & 1 ? -1 : 1, ySign = orientation >= 2 ? -1 : 1;
        int x = 20, y = 250;
        for (size_t i = 0; i < text.size(); ++i) {
            const Glyph &g = glyphs[i & 1];
            Paint(expected, g, x, y, orientation);
            x += xSign * g.metrics.gmCellIncX;
            y -= ySign * g.metrics.gmCellIncY;
        }
        std::string where;
        EXPECT_EQ(Differences(nine, expected, &where), 0) << where;
        EXPECT_GT(InkCount(nine), 0);
    }
}

// The context's record after the walk: a drawn last glyph leaves what its
// fetch wrote, a blank one (a space) its size query's value negated.
TEST(Family9x, RecordKeepsTheLastQuerysValue)
{
    const double angle = 0.6;
    Canvas canvas(300, 300, 0, angle);
    VersionOverride override(0x80000A04u);
    Session s(canvas, 40);
    ASSERT_TRUE(s.Ready());
    const Glyph a = FetchGlyph(s.Dc(), 'A', angle), space = FetchGlyph(s.Dc(), ' ', angle);
    ASSERT_NE(space.metrics.gmCellIncY, 0) << "the case needs a vertical increment";
    const struct {
        const char *text;
        SHORT incX, incY;
    } cases[] = {
        {"VA", a.metrics.gmCellIncX, a.metrics.gmCellIncY},
        {"A ", space.metrics.gmCellIncX, (SHORT)-space.metrics.gmCellIncY},
        {"A A", a.metrics.gmCellIncX, a.metrics.gmCellIncY},
        // Long enough that the call keeps its glyphs: repeats come from its
        // copies, and the record is still the last query's.
        {"A A A A A A A A A A A A A A A A A A A A A A A A A A A A A A A A A A ", space.metrics.gmCellIncX,
         (SHORT)-space.metrics.gmCellIncY},
        {"A A A A A A A A A A A A A A A A A A A A A A A A A A A A A A A A A A A", a.metrics.gmCellIncX,
         a.metrics.gmCellIncY},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(s.Draw(c.text, 150, 150), 0);
        EXPECT_EQ(s.context->glyphMetrics->gmCellIncX, c.incX);
        EXPECT_EQ(s.context->glyphMetrics->gmCellIncY, c.incY);
    }
}

// Without the hook's bit 31 the increment is used as reported.
TEST(Family9x, OtherVersionsKeepTheSign)
{
    const double angle = 0.6;
    Canvas actual(300, 300, 0, angle), expected(300, 300, 0, angle);
    VersionOverride override(0x0A280105u);
    Session s(actual, 40);
    ASSERT_TRUE(s.Ready());
    Glyph a = FetchGlyph(s.Dc(), 'A', angle), v = FetchGlyph(s.Dc(), 'V', angle);
    EXPECT_EQ(s.Draw("AV", 150, 150), 0);
    Paint(expected, a, 150, 150, 0);
    Paint(expected, v, 150 + a.metrics.gmCellIncX, 150 + a.metrics.gmCellIncY, 0);
    std::string where;
    EXPECT_EQ(Differences(actual, expected, &where), 0) << where;
}

}  // namespace
