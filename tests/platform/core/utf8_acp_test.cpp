// A process whose ANSI code page is UTF-8 (65001): no lead bytes, the
// multibyte walks step one byte, and CP_ACP converts as UTF-8 does, with
// one U+FFFD for each ill-formed stretch, grouped as Windows groups them.
// Runs with the opt-in variable on Linux, with a manifest under wine, and
// once more in a locale that wine gives 65001.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf8CodePage, IsTheAnsiCodePageWithoutLeadBytes)
{
    EXPECT_EQ(GetACP(), 65001u);
    int leads = 0;
    for (int b = 0; b < 256; ++b)
        leads += IsDBCSLeadByte(BYTE(b)) ? 1 : 0;
    EXPECT_EQ(leads, 0);
    CPINFO info;
    memset(&info, 0xCC, sizeof info);
    ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
    EXPECT_EQ(info.MaxCharSize, 4u);
    EXPECT_EQ(info.DefaultChar[0], '?');
    EXPECT_EQ(info.DefaultChar[1], 0);
    EXPECT_EQ(info.LeadByte[0], 0);
    EXPECT_EQ(info.LeadByte[1], 0);
}

TEST(Utf8CodePage, WalksStepOneByte)
{
    // "ża" and the first byte of U+65E5.
    const unsigned char text[] =
        "\xC5\xBC"
        "a\xE6\x97\xA5";
    for (size_t i = 0; i < sizeof text - 1; ++i) {
        EXPECT_EQ(_mbsinc(text + i), text + i + 1) << i;
        const char *p = reinterpret_cast<const char *>(text + i);
        EXPECT_EQ(CharNextA(p), p + 1) << i;
    }
    EXPECT_EQ(_mbslen(text), 6u);
    const char *end = reinterpret_cast<const char *>(text) + 6;
    EXPECT_EQ(CharNextA(end), end);  // no step past the terminator
}

std::string Decode(const std::string &bytes, DWORD flags = 0)
{
    std::vector<WCHAR> wide(bytes.size() + 2, 0);
    SetLastError(0);
    int n = MultiByteToWideChar(CP_ACP, flags, bytes.data(), int(bytes.size()), wide.data(), int(wide.size()));
    if (n <= 0)
        return "fail " + std::to_string(GetLastError());
    std::string out;
    char buffer[8];
    for (int i = 0; i < n; ++i) {
        snprintf(buffer, sizeof buffer, "%s%04X", i ? " " : "", unsigned(wide[size_t(i)]));
        out += buffer;
    }
    return out;
}

// What wine 8 gives under 65001, sequence by sequence.
TEST(Utf8CodePage, ConvertsFromTheAnsiCodePageAsUtf8)
{
    const struct {
        const char *bytes;
        const char *loose;
        bool strictFails;
    } cases[] = {
        {"a\xC5\xBC", "0061 017C", false},
        {"\xF0\x9F\x98\x80", "D83D DE00", false},
        {"\xEF\xBF\xBD", "FFFD", false},
        {"a\x80"
         "b",
         "0061 FFFD 0062", true},
        {"a\xED\xA0\x80"
         "b",
         "0061 FFFD FFFD 0062", true},             // a surrogate: known at the second byte
        {"\x80\x80\x80", "FFFD FFFD FFFD", true},  // stray continuation bytes, one each
        {"\xE6\x97\x0A", "FFFD 000A", true},       // cut short before a line feed
        {"\xE6\x97"
         "b",
         "FFFD 0062", true},
        {"\xF0\x9F\x98"
         "a",
         "FFFD 0061", true},
        {"\xC0\x80", "FFFD FFFD", true},  // C0 and C1 begin nothing
        {"\xC1\xBF"
         "a",
         "FFFD FFFD 0061", true},
        {"\xF5\x80\x80\x80", "FFFD FFFD FFFD FFFD", true},
        {"\xF4\x90\x80\x80", "FFFD FFFD FFFD", true},  // above U+10FFFF
        {"\xE0\x80\x80", "FFFD FFFD", true},           // overlong
        {"\xFF\xFE"
         "a",
         "FFFD FFFD 0061", true},
        {"a\xE6\x97", "0061 FFFD", true},  // cut short by the end
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Decode(c.bytes), c.loose) << c.loose;
        EXPECT_EQ(Decode(c.bytes, MB_ERR_INVALID_CHARS), c.strictFails ? "fail 1113" : c.loose) << c.loose;
    }
    // A NUL inside the count is a character, not the end.
    EXPECT_EQ(Decode(std::string("\xE6\0a", 3)), "FFFD 0000 0061");
}

TEST(Utf8CodePage, ConvertsToTheAnsiCodePageAsUtf8)
{
    const WCHAR wide[] = {0x17C, 0xD83D, 0xDE00, 0xD800, 0x41};
    char bytes[16];
    // A default character is not UTF-8's: ignored; the flag says whether a
    // lone surrogate became U+FFFD.
    BOOL used = 7;
    int n = WideCharToMultiByte(CP_ACP, 0, wide, 5, bytes, sizeof bytes, "x", &used);
    ASSERT_EQ(n, 10);
    EXPECT_EQ(std::string(bytes, 10), std::string("\xC5\xBC\xF0\x9F\x98\x80\xEF\xBF\xBD"
                                                  "A"));
    EXPECT_EQ(used, TRUE);
    used = 7;
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, 3, bytes, sizeof bytes, nullptr, &used), 6);
    EXPECT_EQ(used, FALSE);
}

// A strict conversion that fails still leaves the whole conversion in the
// buffer, as wine does.
TEST(Utf8CodePage, StrictFailureLeavesTheWholeConversion)
{
    WCHAR wide[6];
    for (WCHAR &w : wide)
        w = 0x1111;
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS,
                                  "a\x80"
                                  "b",
                                  3, wide, 6),
              0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
    const WCHAR expected[] = {0x61, 0xFFFD, 0x62, 0x1111};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(wide[i], expected[i]) << i;
}

}  // namespace
