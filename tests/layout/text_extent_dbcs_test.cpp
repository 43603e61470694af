// Measurement of double-byte text (code page 932): a line is measured over
// all its bytes, not over as many bytes as it has characters.
#include <gtest/gtest.h>

#include <string>

#include "support/font_context.h"
#include "layout/text_extent.h"

namespace {

// Two hiragana, four bytes in code page 932.
const char kTwoCharacters[] = "\x82\xa0\x82\xa2";

LONG Width(HDC dc, const char *text, int count)
{
    SIZE size = {0, 0};
    EXPECT_TRUE(GetTextExtentPointA(dc, text, count, &size));
    return size.cx;
}

TEST(TextExtentDoubleByte, LineIsMeasuredOverAllItsBytes)
{
    ASSERT_EQ(GetACP(), 932u);
    ASSERT_TRUE(IsDBCSLeadByte(0x82));
    FontContext fc("DejaVu Sans", -24);
    ASSERT_TRUE(fc.Ready());
    const LONG whole = Width(fc.dc(), kTwoCharacters, 4);
    const LONG first = Width(fc.dc(), kTwoCharacters, 2);  // one character
    ASSERT_GT(whole, first) << "the font must give the characters width";

    SIZE extent = {0, 0};
    ASSERT_EQ(ZNV_GetTextExtent(fc.context, kTwoCharacters, &extent), 0);
    EXPECT_EQ(extent.cx, whole);

    // The same on every line of a multi-line text.
    std::string twoLines = std::string("A\r\n") + kTwoCharacters;
    ASSERT_EQ(ZNV_GetTextExtent(fc.context, twoLines.c_str(), &extent), 0);
    EXPECT_EQ(extent.cx, whole > Width(fc.dc(), "A", 1) ? whole : Width(fc.dc(), "A", 1));
}

}  // namespace
