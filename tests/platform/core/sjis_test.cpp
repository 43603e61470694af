// A process whose locale names Shift-JIS: code page 932 throughout. The
// test runs with LC_ALL=ja_JP.SJIS, which need not be installed.
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace {

TEST(ShiftJis, IsTheAnsiCodePage)
{
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_TRUE(IsDBCSLeadByte(0x81));
    EXPECT_TRUE(IsDBCSLeadByte(0x9F));
    EXPECT_TRUE(IsDBCSLeadByte(0xE0));
    EXPECT_TRUE(IsDBCSLeadByte(0xFC));
    EXPECT_FALSE(IsDBCSLeadByte(0x80));
    EXPECT_FALSE(IsDBCSLeadByte(0xA1));  // half-width katakana are single bytes
    EXPECT_FALSE(IsDBCSLeadByte(0xFD));
    EXPECT_FALSE(IsDBCSLeadByte('a'));
}

TEST(ShiftJis, StepsAndCountsCharacters)
{
    const unsigned char text[] =
        "\x82\xA0"
        "a\xB1\x82\xA2";
    EXPECT_EQ(_mbslen(text), 4u);
    EXPECT_EQ(_mbsinc(text), text + 2);
    EXPECT_EQ(_mbsinc(text + 2), text + 3);
    EXPECT_EQ(_mbsinc(text + 3), text + 4);
    EXPECT_EQ(_mbsinc(text + 4), text + 6);
    // A lead byte before the end: counted as nothing, stepped over alone.
    const unsigned char cut[] = "a\x82";
    EXPECT_EQ(_mbslen(cut), 1u);
    EXPECT_EQ(_mbsinc(cut + 1), cut + 2);
}

TEST(ShiftJis, ConvertsThroughTheAnsiCodePage)
{
    WCHAR wide[4];
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x82\xA0\xB1", 3, wide, 4), 2);
    EXPECT_EQ(wide[0], 0x3042);
    EXPECT_EQ(wide[1], 0xFF71);
    char narrow[4];
    const WCHAR hiragana[] = {0x3042};
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, hiragana, 1, narrow, 4, nullptr, nullptr), 2);
    EXPECT_EQ((unsigned char)narrow[0], 0x82);
    EXPECT_EQ((unsigned char)narrow[1], 0xA0);
}

}  // namespace
