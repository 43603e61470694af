// The ANSI code page (1252 here), UTF-8, and the double-byte code pages
// named explicitly, with Windows' results for counts and errors.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Checks text conversion between code pages and UTF-16, along with the ANSI code page, lead-byte
// and character-size queries. The tables pair a code page and an input with the expected output as
// hex text; Hex and HexBytes turn real output into the same form, so a mismatch is readable. One
// test instead walks whole single-byte pages against a recorded reference that ReadReference loads
// and EncodedForm matches in format. Where a last error is checked, kUntouched is set just before
// the call, so a code left alone can be told from one that was set.
constexpr DWORD kUntouched = 0xDEAD;
// The value of ERROR_INVALID_FLAGS, expected when a flag does not suit the code page.
constexpr DWORD kErrorInvalidFlags = 1004;
// The value of WC_ERR_INVALID_CHARS, which makes a lone surrogate an error in UTF-8 instead of a
// replacement character.
constexpr DWORD kWcErrInvalidChars = 0x80;

// Four digits per UTF-16 unit with spaces between, so {0x61, 0xFFFD} gives "0061 fffd". A
// surrogate pair shows as two groups.
std::string Hex(const std::vector<WCHAR> &w)
{
    std::string out;
    // A space, four digits and the terminator take six of these bytes.
    char buffer[8];
    for (WCHAR c : w) {
        // The separator goes before each group but the first, so no trailing space can spoil a
        // comparison with the tables.
        snprintf(buffer, sizeof buffer, "%s%04x", out.empty() ? "" : " ", unsigned(c));
        out += buffer;
    }
    return out;
}

std::string HexBytes(const std::string &s)
{
    std::string out;
    char buffer[8];
    // The unsigned type matters: where char is signed, byte 0x80 would widen to ffffff80 and be
    // cut off by the buffer.
    for (unsigned char c : s) {
        snprintf(buffer, sizeof buffer, "%s%02x", out.empty() ? "" : " ", unsigned(c));
        out += buffer;
    }
    return out;
}

// Decodes; "fail" when the call fails.
std::string Decode(UINT codePage, const std::string &bytes, DWORD flags = 0)
{
    // Ample for the tables here, whose longest result is eight units.
    WCHAR out[64];
    // The explicit length lets a zero byte inside the input be decoded like the others, and no
    // terminator is counted in the result.
    int n = MultiByteToWideChar(codePage, flags, bytes.data(), int(bytes.size()), out, 64);
    // Zero is the failure result. An empty input would also read as "fail", since the call rejects
    // a zero length.
    return n ? Hex(std::vector<WCHAR>(out, out + n)) : "fail";
}

TEST(AnsiCodePage, Is1252WithNoLeadBytes)
{
    EXPECT_EQ(GetACP(), 1252u);
    // No byte may count as a lead byte, not even 0x81, which starts a pair in pages such as 932.
    for (int b = 0; b < 256; ++b)
        EXPECT_FALSE(IsDBCSLeadByte(BYTE(b))) << b;
    // In page 932 the bytes 81 82 would form a pair and the text would have three characters; in
    // 1252 each byte stands alone, which gives four.
    const unsigned char text[] = "a\x81\x82z";
    EXPECT_EQ(_mbslen(text), 4u);
    // For the same reason a step forward from 0x81 moves one byte, not two.
    EXPECT_EQ(_mbsinc(text + 1), text + 2);
}

// One input with its two expected results, each written as Decode returns it: hex units or "fail".
// For example, E2 82 followed by x gives "fffd 0078" loosely, because the cut-short sequence
// becomes one replacement and x survives, and "fail" strictly.
struct DecodeCase {
    UINT codePage;
    // A std::string rather than a C string, so that a row can hold a zero byte by giving its
    // length.
    std::string bytes;
    const char *loose;   // without MB_ERR_INVALID_CHARS
    const char *strict;  // with it
};

// Results of gdi32's kernel (wine) for the same bytes.
const DecodeCase kDecodes[] = {
    {CP_UTF8, "\xC3", "fffd", "fail"},
    {CP_UTF8,
     "a\xC3"
     "b",
     "0061 fffd 0062", "fail"},
    {CP_UTF8, "\xE2\x82x", "fffd 0078", "fail"},
    {CP_UTF8, "\xED\xA0\x80", "fffd fffd", "fail"},           // a surrogate's encoding
    {CP_UTF8, "\xF4\x90\x80\x80", "fffd fffd fffd", "fail"},  // above U+10FFFF
    {CP_UTF8, "\xC0\xAF", "fffd fffd", "fail"},               // overlong
    {CP_UTF8, "\xE0\x80\x80", "fffd fffd", "fail"},
    {CP_UTF8, "\xF0\x80\x80\x80", "fffd fffd fffd", "fail"},
    {CP_UTF8, "\xF5\x80\x80\x80", "fffd fffd fffd fffd", "fail"},
    {CP_UTF8, "\xF8\x88\x80\x80\x80", "fffd fffd fffd fffd fffd", "fail"},
    {CP_UTF8, "\x80\x80", "fffd fffd", "fail"},
    {CP_UTF8, "\xF0\x9F\x98", "fffd", "fail"},  // cut short at the end
    {CP_UTF8, "\xF0\x9F\x98\x80", "d83d de00", "d83d de00"},
    {CP_UTF8, "\xF4\x8F\xBF\xBF", "dbff dfff", "dbff dfff"},
    {CP_UTF8, "\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBF", "0800 d7ff ffff", "0800 d7ff ffff"},
    {CP_UTF8, "\xEF\xBF\xBD", "fffd", "fffd"},
    {1252, "\x80\x81\x8D\x8F\x90\x9D\x9F\xFF", "20ac 0081 008d 008f 0090 009d 0178 00ff",
     "20ac 0081 008d 008f 0090 009d 0178 00ff"},
    {932, "\x82\xA0", "3042", "3042"},
    {932, "\x81", "30fb", "fail"},      // lead byte alone
    {932, "\x81\x20", "30fb", "fail"},  // lead byte, bad trail: one character
    {932, std::string("\x81\0x", 3), "30fb 0000 0078", "fail"},
    {932, "\x85\x40", "30fb", "fail"},  // unassigned pair
    {932, "\xA0", "f8f0", "fail"},
    {932, "\xFD", "f8f1", "fail"},
    {932, "\x80", "0080", "0080"},
    {932, "\xB1\x5C\x7E", "ff71 005c 007e", "ff71 005c 007e"},
    {936, "\xB0\xA1", "554a", "554a"},
    {936, "\x80", "20ac", "20ac"},
    {936, "\x81", "003f", "fail"},
    {936, "\xFF", "f8f5", "fail"},
    {949, "\xB0\xA1", "ac00", "ac00"},
    {949, "\x80", "0080", "0080"},
    {950, "\xA4\x40", "4e00", "4e00"},
    {950, "\xA1\x30", "003f", "fail"},
    // User-defined rows go to the Private Use Area.
    {936, "\xAA\xA1\xA1\x40\xFE\xFE", "e000 e4c6 e4c5", "e000 e4c6 e4c5"},
    {949, "\xC9\xA1\xFE\xFE", "e000 e0bb", "e000 e0bb"},
    {950, "\xFA\x40\x81\x40\x8E\x40", "e000 eeb8 e311", "e000 eeb8 e311"},
    {949, "\xFF", "f8f7", "fail"},
    {950, "\xFF", "f8f8", "fail"},
    // The single-byte pages: their letters, and the bytes they leave
    // undefined, which decode to the Private Use Area but fail strictly.
    {1250, "\xA5\xB9\x8C\x98", "0104 0105 015a 0098", "0104 0105 015a 0098"},
    {1251, "\xC0\xFF\xA8\x98", "0410 044f 0401 0098", "0410 044f 0401 0098"},
    {1253, "\xA2\xAA", "0386 f8f9", "fail"},
    {1253, "\xD2", "f8fa", "fail"},
    {1254, "\xD0\xFD", "011e 0131", "011e 0131"},
    {1255, "\xCA\xFD", "05ba 200e", "05ba 200e"},
    {1255, "\xD9", "f88d", "fail"},
    {1256, "\x81\xFF", "067e 06d2", "067e 06d2"},
    {1257, "\xC0", "0104", "0104"},
    {1257, "\xA1", "f8fc", "fail"},
    {1258, "\xCC\xD2\xDE", "0300 0309 0303", "0300 0309 0303"},
    {874, "\x80\xA1", "20ac 0e01", "20ac 0e01"},
    {874, "\xDB", "f8c1", "fail"},
};

TEST(MultiByteToWideChar, DecodesAsWindows)
{
    for (const DecodeCase &c : kDecodes) {
        EXPECT_EQ(Decode(c.codePage, c.bytes), c.loose) << c.codePage << ": " << HexBytes(c.bytes);
        // Set after the loose call, so that the check below concerns the strict call alone.
        SetLastError(kUntouched);
        EXPECT_EQ(Decode(c.codePage, c.bytes, MB_ERR_INVALID_CHARS), c.strict)
            << c.codePage << ": " << HexBytes(c.bytes);
        // A successful call must leave the last error as it was. The conversion to std::string
        // compares the text; two plain char pointers would compare addresses.
        EXPECT_EQ(GetLastError(), std::string(c.strict) == "fail" ? DWORD(ERROR_NO_UNICODE_TRANSLATION) : kUntouched)
            << c.codePage << ": " << HexBytes(c.bytes);
    }
}

TEST(MultiByteToWideChar, CountsAndErrors)
{
    // Zero-filled, so that a unit written past the stated size shows up below.
    WCHAR out[8] = {};
    // A length of -1 means up to and including the terminator: three letters and the zero make 4.
    // A destination size of 0 asks for the count, so the null destination is allowed.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, nullptr, 0), 4);
    // With an explicit length no terminator is added to the count.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, nullptr, 0), 3);
    // The first three bytes make one unit and the last four a surrogate pair: 1 + 2 = 3.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xE2\x82\xAC\xF0\x9F\x98\x80", 7, nullptr, 0), 3);

    SetLastError(kUntouched);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abcd", 4, out, 2), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(out[0], 'a');  // what fits is written
    EXPECT_EQ(out[1], 'b');
    // The third unit keeps its initial zero, so writing stopped at the stated size of 2.
    EXPECT_EQ(out[2], 0);

    // Each row spoils one argument of an otherwise valid call, so the error can be traced to that
    // argument. A new row should keep to this.
    struct {
        const char *what;
        UINT codePage;
        DWORD flags;
        const char *source;
        int count;
        WCHAR *destination;
        int destinationCount;
        DWORD error;
    } failures[] = {
        {"empty source", CP_UTF8, 0, "abc", 0, out, 8, ERROR_INVALID_PARAMETER},
        {"null source", CP_UTF8, 0, nullptr, 3, out, 8, ERROR_INVALID_PARAMETER},
        {"null destination with a size", CP_UTF8, 0, "abc", 3, nullptr, 8, ERROR_INVALID_PARAMETER},
        {"negative size", CP_UTF8, 0, "abc", 3, out, -1, ERROR_INVALID_PARAMETER},
        {"unknown code page", 12345, 0, "abc", 3, out, 8, ERROR_INVALID_PARAMETER},
        {"bad flag, UTF-8", CP_UTF8, 0x10, "abc", 3, out, 8, kErrorInvalidFlags},
        {"bad flag, 1252", 1252, 0x20, "abc", 3, out, 8, kErrorInvalidFlags},
    };
    for (const auto &f : failures) {
        // Reset for each row, or an error left by the row before could pass for this one's.
        SetLastError(kUntouched);
        EXPECT_EQ(MultiByteToWideChar(f.codePage, f.flags, f.source, f.count, f.destination, f.destinationCount), 0)
            << f.what;
        EXPECT_EQ(GetLastError(), f.error) << f.what;
    }
    // The composition flags are accepted.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0x1 | 0x2 | 0x4, "ab", 2, out, 8), 2);
}

// One UTF-16 text with its bytes as HexBytes writes them. The text is a list of units, so it can
// hold lone surrogates.
struct EncodeCase {
    UINT codePage;
    std::vector<WCHAR> text;
    const char *bytes;
    // Whether the default character must be reported as used. EncodesAsWindows does not check it
    // for UTF-8 rows.
    BOOL usedDefault;
};

// With WC_NO_BEST_FIT_CHARS, so that what cannot be encoded is the
// default character.
const EncodeCase kEncodes[] = {
    {CP_UTF8, {'a', 0x100, 0x20AC}, "61 c4 80 e2 82 ac", FALSE},
    {CP_UTF8, {0xD83D, 0xDE00}, "f0 9f 98 80", FALSE},
    {CP_UTF8, {0xD800, 'b', 0xDC00}, "ef bf bd 62 ef bf bd", FALSE},
    {1252, {'a', 0x20AC, 0xA5, 0x178}, "61 80 a5 9f", FALSE},
    {1252, {0x100}, "3f", TRUE},
    {1252, {0xD83D, 0xDE00}, "3f 3f", TRUE},
    {1252, {0x81}, "81", FALSE},
    {932, {0x3042, 0xFF21, 0x30FB, 'a'}, "82 a0 82 60 81 45 61", FALSE},
    {932, {0x20AC}, "3f", TRUE},
    {936, {0x3042, 0x20AC}, "a4 a2 80", FALSE},
    {949, {0x3042, 0x20AC}, "aa a2 a2 e6", FALSE},
    {950, {0x20AC, 0x3042}, "a3 e1 3f", TRUE},
    // Characters with two codes: the one Windows picks.
    {932, {0x2170, 0x2252, 0xFFE2}, "fa 40 81 e0 81 ca", FALSE},
    {950, {0x2550, 0x5341}, "f9 f9 a4 51", FALSE},
    {936, {0xE000, 0xE4C6}, "aa a1 a1 40", FALSE},
    {1250, {0x20AC, 0x104, 0xC0}, "80 a5 3f", TRUE},
    {1251, {0x20AC, 0x451, 0x410}, "88 b8 c0", FALSE},
    {1253, {0x386, 0x3AC, 0xF8F9}, "a2 dc aa", FALSE},  // a Private Use byte encodes back
    {1257, {0x100, 0x105, 0xC0}, "c2 e0 3f", TRUE},
    {1258, {0x103, 0xC0, 0x1EA0}, "e3 c0 3f", TRUE},  // no composition into base and mark
    {874, {0xE01, 0x20AC}, "a1 80", FALSE},
};

TEST(WideCharToMultiByte, EncodesAsWindows)
{
    for (const EncodeCase &c : kEncodes) {
        char out[64];
        // Neither TRUE nor FALSE, so a call that forgets to write the flag fails the comparison
        // below.
        BOOL used = 7;
        bool utf8 = c.codePage == CP_UTF8;
        // Windows refuses both WC_NO_BEST_FIT_CHARS and a used-default pointer for UTF-8, so those
        // rows pass neither.
        int n = WideCharToMultiByte(c.codePage, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, c.text.data(), int(c.text.size()), out,
                                    64, nullptr, utf8 ? nullptr : &used);
        // A failed call gives an empty string here, which matches no row; its result is not used
        // as a length.
        EXPECT_EQ(HexBytes(std::string(out, n > 0 ? size_t(n) : 0)), c.bytes) << c.codePage << ": " << Hex(c.text);
        if (!utf8) {
            EXPECT_EQ(used, c.usedDefault) << c.codePage << ": " << Hex(c.text);
        }
    }
}

// Without WC_NO_BEST_FIT_CHARS, a character with no code of its own takes
// a look-alike, and that is not the default character.
TEST(WideCharToMultiByte, BestFit)
{
    // In the first row 0x100 and 0xFF21 both become A (41) and 0x30FB becomes b7. The TRUE comes
    // from 0x3042 alone, which has no look-alike and turns into 3f.
    const EncodeCase cases[] = {
        {1252, {0x100, 0xFF21, 0x30FB, 0x3042}, "41 41 b7 3f", TRUE},
        {932, {0xA5, 0x20AC}, "5c 3f", TRUE},
        {936, {0x100, 0xA5}, "a8 a1 a3 a4", FALSE},
        {949, {0xA5}, "a1 cd", FALSE},
        {950, {0xA5}, "a2 44", FALSE},
        {1250, {0x100, 0xC0}, "41 41", FALSE},
        {1251, {0x100, 0xE9}, "41 65", FALSE},
        {1254, {0x100, 0x11F}, "41 f0", FALSE},
        {1256, {0xC0}, "41", FALSE},
        {874, {0xC0}, "3f", TRUE},  // no look-alike there
    };
    for (const EncodeCase &c : cases) {
        char out[64];
        BOOL used = 7;
        // Flags of 0 allow look-alikes. The default character is passed explicitly here, where the
        // test above leaves it to the code page.
        int n = WideCharToMultiByte(c.codePage, 0, c.text.data(), int(c.text.size()), out, 64, "?", &used);
        EXPECT_EQ(HexBytes(std::string(out, n > 0 ? size_t(n) : 0)), c.bytes) << c.codePage << ": " << Hex(c.text);
        EXPECT_EQ(used, c.usedDefault) << c.codePage << ": " << Hex(c.text);
    }
}

TEST(WideCharToMultiByte, CountsAndErrors)
{
    const WCHAR text[] = {'a', 0x20AC, 0xD83D, 0xDE00, 0};
    // One byte for a, three for 0x20AC, four for the surrogate pair and one for the terminator: 9.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr), 9);
    // The length of 2 stops before the surrogates; both remaining characters take one byte in
    // 1252.
    EXPECT_EQ(WideCharToMultiByte(1252, 0, text, 2, nullptr, 0, nullptr, nullptr), 2);

    char out[8] = {};
    // Has no terminator, so it must be passed with an explicit length, not -1.
    const WCHAR abc[] = {'a', 'b', 'c'};
    SetLastError(kUntouched);
    EXPECT_EQ(WideCharToMultiByte(1252, 0, abc, 3, out, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // As in the other direction, what fits is written although the call fails.
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], 'b');

    const WCHAR unmapped[] = {0x3042};
    BOOL used = FALSE;
    // The caller's default character replaces the page's own, and the flag reports it.
    EXPECT_EQ(WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, unmapped, 1, out, 8, "#", &used), 1);
    EXPECT_EQ(out[0], '#');
    EXPECT_TRUE(used);

    // One wrong argument per row, as in the decoding test. The last row passes text + 2 with
    // length 1, which is the first half of a surrogate pair without its second.
    struct {
        const char *what;
        UINT codePage;
        DWORD flags;
        const WCHAR *source;
        int count;
        char *destination;
        int destinationCount;
        DWORD error;
    } failures[] = {
        {"empty source", CP_UTF8, 0, abc, 0, out, 8, ERROR_INVALID_PARAMETER},
        {"null source", CP_UTF8, 0, nullptr, 3, out, 8, ERROR_INVALID_PARAMETER},
        {"null destination with a size", 1252, 0, abc, 3, nullptr, 8, ERROR_INVALID_PARAMETER},
        {"negative size", 1252, 0, abc, 3, out, -1, ERROR_INVALID_PARAMETER},
        {"unknown code page", 12345, 0, abc, 3, out, 8, ERROR_INVALID_PARAMETER},
        {"bad flag", 1252, 0x800, abc, 3, out, 8, kErrorInvalidFlags},
        {"lone surrogate, strict", CP_UTF8, kWcErrInvalidChars, text + 2, 1, out, 8, ERROR_NO_UNICODE_TRANSLATION},
    };
    for (const auto &f : failures) {
        SetLastError(kUntouched);
        // The default character and flag pointers stay null, so that UTF-8 rows are not refused on
        // their account.
        EXPECT_EQ(WideCharToMultiByte(f.codePage, f.flags, f.source, f.count, f.destination, f.destinationCount,
                                      nullptr, nullptr),
                  0)
            << f.what;
        EXPECT_EQ(GetLastError(), f.error) << f.what;
    }
}

// What wine answered for every byte and every character of one single-byte
// code page when its table was generated (single_byte_reference.txt).
struct PageRecord {
    UINT codePage = 0;
    int bytes = 0;  // byte lines read; 256 in a whole record
    // Indexed by byte: the unit that the loose conversion gives, even for bytes that fail
    // strictly.
    WCHAR decoded[256] = {};
    // Whether the byte also converts with MB_ERR_INVALID_CHARS.
    bool strictOk[256] = {};
    // Only listed characters are stored. One that is absent is expected to give the default
    // character both with and without look-alikes.
    std::map<unsigned, std::pair<std::string, std::string>> encoded;  // loose, strict; the rest "3f!"
};

// Parses the reference line by line: a "page" line opens a record, and the "b" and "c" lines after
// it fill that record. A file that cannot be opened gives an empty list, which the caller's page
// count catches.
std::vector<PageRecord> ReadReference()
{
    std::string path = ZNV_SINGLE_BYTE_REFERENCE;
#ifdef _WIN32
    path = "Z:" + path;  // wine maps the host's root on drive Z
#endif
    std::vector<PageRecord> pages;
    FILE *file = fopen(path.c_str(), "r");
    if (!file)
        return pages;
    char line[128];
    while (fgets(line, sizeof line, file)) {
        unsigned a = 0, b = 0;
        // Sized for the %15s fields below plus a terminator.
        char first[16] = "", second[16] = "";
        if (sscanf(line, "page %u", &a) == 1) {
            pages.emplace_back();
            pages.back().codePage = a;
        } else if (pages.empty() || line[0] == '#') {
            // Besides comments, this skips lines before the first "page" line, so pages.back()
            // below has a record to refer to.
            continue;
        } else if (sscanf(line, "b %x %x %15s", &a, &b, first) == 3 && a < 256) {
            // The bound on a in the condition above keeps this index inside the array.
            pages.back().decoded[a] = WCHAR(b);
            pages.back().strictOk[a] = std::string(first) == "ok";
            // Counted so that the test can tell a truncated record from a whole one.
            pages.back().bytes++;
        } else if (sscanf(line, "c %x %15s %15s", &a, first, second) == 3) {
            // The character's code, then its form with look-alikes allowed, then its form without
            // them.
            pages.back().encoded[a] = {first, second};
        }
    }
    fclose(file);
    return pages;
}

// One character encoded as the generator printed it: the bytes in hex, "!"
// when the default character was used, "-" for a failure.
std::string EncodedForm(UINT codePage, DWORD flags, WCHAR c)
{
    char out[8];
    BOOL used = FALSE;
    // The null default character selects the page's own, which the reference shows as 3f.
    int n = WideCharToMultiByte(codePage, flags, &c, 1, out, sizeof out, nullptr, &used);
    if (n <= 0)
        return "-";
    std::string form;
    char hex[4];
    for (int i = 0; i < n; ++i) {
        snprintf(hex, sizeof hex, "%02x", (unsigned char)out[i]);
        form += hex;
    }
    // The mark separates a real question mark, "3f", from a character that could not be encoded,
    // "3f!".
    return used ? form + "!" : form;
}

// Every single-byte page whole, both ways: the cases above pick bytes, this
// finds a wrong entry anywhere in a table.
TEST(SingleBytePages, DecodeAndEncodeEveryCodeAsWineDid)
{
    const std::vector<PageRecord> pages = ReadReference();
    // Also stops here when the reference could not be read, as the list is then empty.
    ASSERT_EQ(pages.size(), 10u) << ZNV_SINGLE_BYTE_REFERENCE;
    for (const PageRecord &page : pages) {
        SCOPED_TRACE(page.codePage);
        // A short record would leave zeros in decoded and report false mismatches.
        ASSERT_EQ(page.bytes, 256);
        int wrong = 0;
        std::string first;
        // Counts each mismatch but keeps only the first description, so a damaged table gives one
        // message per page, not thousands.
        auto note = [&](const std::string &what) {
            if (wrong++ == 0)
                first = what;
        };
        for (unsigned b = 0; b < 256; ++b) {
            const char in = char(b);
            WCHAR loose = 0, strict = 0;
            const int n = MultiByteToWideChar(page.codePage, 0, &in, 1, &loose, 1);
            const int m = MultiByteToWideChar(page.codePage, MB_ERR_INVALID_CHARS, &in, 1, &strict, 1);
            // A byte must give exactly one unit, equal to the recorded one. Strict success must
            // match the record too, and when it succeeds it must agree with the loose result. Byte
            // 0xAA of 1253, for instance, gives f8f9 loosely and fails strictly.
            if (n != 1 || loose != page.decoded[b] || (m == 1) != page.strictOk[b] || (m == 1 && strict != loose))
                note("byte " + std::to_string(b));
        }
        // Covers the other 16-bit values, surrogates included, each converted alone as a single
        // unit.
        for (unsigned c = 1; c < 0x10000; ++c) {
            // Looked up with find, since page is const and an absent character has a meaning of
            // its own.
            auto listed = page.encoded.find(c);
            const std::string wantLoose = listed == page.encoded.end() ? "3f!" : listed->second.first;
            const std::string wantStrict = listed == page.encoded.end() ? "3f!" : listed->second.second;
            if (EncodedForm(page.codePage, 0, WCHAR(c)) != wantLoose ||
                EncodedForm(page.codePage, WC_NO_BEST_FIT_CHARS, WCHAR(c)) != wantStrict)
                note("character " + std::to_string(c));
        }
        EXPECT_EQ(wrong, 0) << "first at " << first;
    }
}

// The sizes of a code page's characters, named or as CP_ACP (1252 here):
// the longest in bytes, the default character, the lead-byte ranges.
TEST(CodePage, CharacterSizes)
{
    const struct {
        UINT codePage;
        UINT maxCharSize;
        // Pairs of first and last lead byte, closed by zeros: 932 has 81 to 9F and E0 to FC. The
        // shorter lists are filled up with zeros.
        BYTE leads[6];
    } cases[] = {
        {CP_ACP, 1, {0}},
        {1252, 1, {0}},
        {1251, 1, {0}},
        {932, 2, {0x81, 0x9F, 0xE0, 0xFC, 0, 0}},
        {936, 2, {0x81, 0xFE, 0, 0}},
        {CP_UTF8, 4, {0}},
    };
    for (const auto &c : cases) {
        CPINFO info;
        // Filled with a nonzero pattern, so that a field the call leaves unwritten cannot pass for
        // an expected zero.
        memset(&info, 0xCC, sizeof info);
        ASSERT_TRUE(GetCPInfo(c.codePage, &info)) << c.codePage;
        EXPECT_EQ(info.MaxCharSize, c.maxCharSize) << c.codePage;
        EXPECT_EQ(info.DefaultChar[0], '?') << c.codePage;
        EXPECT_EQ(info.DefaultChar[1], 0) << c.codePage;
        // sizeof serves as the element count because BYTE is one byte wide. The zeros after the
        // last range are compared as well.
        for (size_t i = 0; i < sizeof c.leads; ++i)
            EXPECT_EQ(info.LeadByte[i], c.leads[i]) << c.codePage << " lead byte " << i;
    }
    CPINFO info;
    SetLastError(kUntouched);
    // An unknown page must fail and set the error; info is not read afterwards.
    EXPECT_FALSE(GetCPInfo(12345, &info));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

}  // namespace
