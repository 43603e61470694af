// Double-byte text in each double-byte ANSI code page (932, 936, 949 and
// 950, from the locale name alone; ZNV_TEST_CODE_PAGE says which one the
// run is for): a lead byte and its trail byte are one glyph code and one
// character step; a lead byte with no trail byte before the NUL asks for no
// glyph and ends the walk. 0x82 is a lead byte in all four.
#include "support/walk_fixture.h"

#include <stdlib.h>

using namespace walk_test;

namespace {

// Characters of each page: its first lead byte, one of its common
// characters, its last lead byte.
struct PagePairs {
    UINT codePage;
    UINT codes[3];
};
const PagePairs kPairs[] = {
    {932, {0x8140, 0x82A0, 0xFC4B}},
    {936, {0x8140, 0xB0A1, 0xFE50}},
    {949, {0x8141, 0xB0A1, 0xFEA1}},
    {950, {0x8140, 0xA4A4, 0xFEA1}},
};

TEST(DoubleByte, RunsInTheCodePageAskedFor)
{
    const char *wanted = getenv("ZNV_TEST_CODE_PAGE");
    ASSERT_NE(wanted, nullptr);
    EXPECT_EQ(GetACP(), (UINT)atoi(wanted));
}

TEST(DoubleByte, LeadAndTrailAreOneGlyph)
{
    const PagePairs *page = nullptr;
    for (const PagePairs &p : kPairs)
        if (p.codePage == GetACP())
            page = &p;
    ASSERT_NE(page, nullptr) << GetACP();
    for (UINT code : page->codes) {
        SCOPED_TRACE(code);
        Canvas actual(200, 100), expected(200, 100);
        Session s(actual, 24);
        ASSERT_TRUE(s.Ready());
        Glyph wide = FetchGlyph(s.Dc(), code, 0.0), b = FetchGlyph(s.Dc(), 'B', 0.0);
        ASSERT_NE(wide.size, GDI_ERROR);
        const char text[] = {(char)(code >> 8), (char)(code & 0xFF), 'B', 0};
        EXPECT_EQ(s.Draw(text, 20, 50), 0);
        Paint(expected, wide, 20, 50, 0);
        Paint(expected, b, 20 + wide.metrics.gmCellIncX, 50, 0);
        std::string where;
        EXPECT_EQ(Differences(actual, expected, &where), 0) << where;
    }
}

// The byte after a lead byte is its trail even when it is a line feed.
TEST(DoubleByte, TrailByteIsNeverABreak)
{
    Canvas actual(200, 100), expected(200, 100);
    Session s(actual, 24);
    ASSERT_TRUE(s.Ready());
    Glyph wide = FetchGlyph(s.Dc(), 0x820A, 0.0), b = FetchGlyph(s.Dc(), 'B', 0.0);
    EXPECT_EQ(s.Draw("\x82\nB", 20, 50), 0);
    Paint(expected, wide, 20, 50, 0);
    const int advance = (wide.size == GDI_ERROR) ? 0 : wide.metrics.gmCellIncX;
    Paint(expected, b, 20 + advance, 50, 0);
    std::string where;
    EXPECT_EQ(Differences(actual, expected, &where), 0) << where;
}

// A text ending in a lone lead byte: A is drawn, nothing for the lead byte,
// and the walk stops at the NUL (the bytes after it would draw a B).
TEST(DoubleByte, LoneLeadByteAtTheEnd)
{
    Canvas actual(200, 100), expected(200, 100);
    Session s(actual, 24);
    ASSERT_TRUE(s.Ready());
    const char text[] = "A\x82\0B";
    ZNV_TextRequest request;
    memset(&request, 0, sizeof request);
    request.text = text;
    request.length = 2;
    EXPECT_EQ(ZNV_ExtTextOut(s.context, 20, 50, &request, &s.font), 0);
    Paint(expected, FetchGlyph(s.Dc(), 'A', 0.0), 20, 50, 0);
    std::string where;
    EXPECT_EQ(Differences(actual, expected, &where), 0) << where;

    // Reversed, the lead byte comes first and takes A as its trail byte.
    Canvas reversed(200, 100), expectedReversed(200, 100);
    ZNV_SetDevice(s.context, nullptr, 0, &reversed.target, 0);
    ASSERT_EQ(ZNV_CreateFont(s.context, &s.font), 0);
    ZNV_SetTextColor(s.context, INK);
    request.direction = 1;
    SIZE extent = {0, 0};
    ASSERT_EQ(ZNV_GetTextExtent(s.context, "A\x82", &extent), 0);
    EXPECT_EQ(ZNV_ExtTextOut(s.context, 100, 50, &request, &s.font), 0);
    EXPECT_STREQ(request.text, "A\x82");
    Paint(expectedReversed, FetchGlyph(s.Dc(), 0x8241, 0.0), 100 - (int)(0.5 * extent.cx), 50, 0);
    EXPECT_EQ(Differences(reversed, expectedReversed, &where), 0) << where;
}

}  // namespace
