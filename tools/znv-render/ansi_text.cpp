/*
 * Carries text between UTF-8 and the ANSI code page by way of UTF-16, because the platform calls
 * convert only to or from wide characters. Both directions ask for the wide length first, fill a
 * vector of that size and step through it by code point, so that a surrogate pair stays together.
 * The way to ANSI converts each character alone and collects those that do not fit. When it fails
 * over them, the whole text is tried against other code pages to suggest a locale.
 */
#include "ansi_text.h"

#include <stdio.h>

#include <vector>

#include "platform_api.h"

namespace {

// The code point of the UTF-16 character at `i`, and its length in units.
unsigned CodePoint(const std::vector<WCHAR> &wide, size_t i, size_t &units)
{
    const unsigned first = wide[i];
    // A high surrogate joins the next unit only when that is a low one: D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600. One without its partner falls through as a single unit, so
    // the caller's index still moves on.
    if (first >= 0xD800 && first < 0xDC00 && i + 1 < wide.size()) {
        const unsigned second = wide[i + 1];
        if (second >= 0xDC00 && second < 0xE000) {
            units = 2;
            return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
        }
    }
    units = 1;
    return first;
}

std::string Utf8Of(unsigned cp)
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+015B, for example, splits into 5 and 0x1B and gives the bytes C5 9B.
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// Offset of the first byte that is not well-formed UTF-8, for the message.
size_t FirstBadByte(const std::string &s)
{
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the sequence length: 0xC5 >> 5 is 6, so two bytes. A
        // stray continuation byte such as 0x9B matches no case and gives 0. A sequence cut off by
        // the end of the text is reported at its lead byte.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return i;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return i;
        i += n;
    }
    return i;
}

// A locale whose ANSI code page holds every character of `wide`, for the
// message that names the way out; empty when no single one does.
std::string LocaleHolding(const std::vector<WCHAR> &wide)
{
    static const struct {
        unsigned codePage;
        const char *locale;
    } kLocales[] = {{1252, "en_US.UTF-8"}, {1250, "pl_PL.UTF-8"}, {1251, "ru_RU.UTF-8"}, {1253, "el_GR.UTF-8"},
                    {1254, "tr_TR.UTF-8"}, {1257, "lt_LT.UTF-8"}, {1255, "he_IL.UTF-8"}, {1256, "ar_EG.UTF-8"},
                    {1258, "vi_VN.UTF-8"}, {874, "th_TH.UTF-8"},  {932, "ja_JP.UTF-8"},  {936, "zh_CN.UTF-8"},
                    {949, "ko_KR.UTF-8"},  {950, "zh_TW.UTF-8"}};
    for (const auto &l : kLocales) {
        // The current code page has already failed on at least one character by the time this
        // runs.
        if (l.codePage == GetACP())
            continue;
        BOOL usedDefault = FALSE;
        // The text is tested as a whole, so one missing character rules a page out; the first page
        // in table order that holds everything wins.
        const int n = WideCharToMultiByte(l.codePage, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                          nullptr, 0, "?", &usedDefault);
        if (n > 0 && !usedDefault)
            return "LC_ALL=" + std::string(l.locale) + " (code page " + std::to_string(l.codePage) + ")";
    }
    return std::string();
}

}  // namespace

std::string AnsiToUtf8(const std::string &ansi)
{
    if (ansi.empty())
        return ansi;
    const int count = static_cast<int>(ansi.size());
    // The strict flag makes an invalid byte fail the whole conversion, and the input is then
    // returned unconverted.
    const int wideCount = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), count, nullptr, 0);
    if (wideCount <= 0)
        return ansi;
    std::vector<WCHAR> wide(static_cast<size_t>(wideCount));
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), count, wide.data(), wideCount);
    std::string utf8;
    for (size_t i = 0; i < wide.size();) {
        size_t units = 1;
        utf8 += Utf8Of(CodePoint(wide, i, units));
        i += units;
    }
    return utf8;
}

std::string CharacterName(unsigned codePoint)
{
    char name[16];
    snprintf(name, sizeof name, "U+%04X", codePoint);
    return std::string(name) + " '" + Utf8Of(codePoint) + "'";
}

// The error is a phrase without a subject ("is not valid UTF-8 ..."), so whoever shows it has to
// put the name of the text in front.
bool Utf8ToAnsi(const std::string &utf8, bool replace, std::string &ansi, std::string &error)
{
    ansi.clear();
    if (utf8.empty())
        return true;
    const int count = static_cast<int>(utf8.size());
    const int wideCount = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), count, nullptr, 0);
    if (wideCount <= 0) {
        error = "is not valid UTF-8 (byte " + std::to_string(FirstBadByte(utf8)) + ")";
        return false;
    }
    // This comes after the validity check, so malformed input is refused here too. The loop below
    // would not work for this code page: WideCharToMultiByte rejects the no-best-fit flag and the
    // default-character arguments for UTF-8.
    if (AnsiCodePage() == CP_UTF8) {
        ansi = utf8;  // UTF-8 is the code page: valid text goes as it is
        return true;
    }
    std::vector<WCHAR> wide(static_cast<size_t>(wideCount));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), count, wide.data(), wideCount);

    // One character at a time, so that every one the code page lacks can be named.
    std::string missing;
    int missingCount = 0;
    for (size_t i = 0; i < wide.size();) {
        size_t units = 1;
        const unsigned cp = CodePoint(wide, i, units);
        char bytes[8];
        BOOL usedDefault = FALSE;
        const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &wide[i], static_cast<int>(units), bytes,
                                          sizeof bytes, "?", &usedDefault);
        // A question mark in the text itself converts normally and leaves usedDefault false, so it
        // does not count as missing.
        if (n <= 0 || usedDefault) {
            ++missingCount;
            // Only the first eight are named, but the count goes on; a character that occurs twice
            // is counted and named twice.
            if (missingCount <= 8)
                missing += (missing.empty() ? "" : ", ") + CharacterName(cp);
            ansi += '?';
        } else {
            ansi.append(bytes, static_cast<size_t>(n));
        }
        i += units;
    }
    if (missingCount > 0 && !replace) {
        if (missingCount > 8)
            missing += ", ...";
        // The locale's code page decides what the library can draw.
        const std::string locale = LocaleHolding(wide);
        error = "has " + std::to_string(missingCount) + " character" + (missingCount == 1 ? "" : "s") +
                " that code page " + std::to_string(AnsiCodePage()) + " cannot hold: " + missing + "; " +
                (locale.empty() ? std::string("no single ANSI code page holds the whole text (leave --code-page "
                                              "ansi out to draw it as UTF-8)")
                                : "run in a locale whose code page holds them: " + locale) +
                ", or --replace draws them as \"?\"";
        return false;
    }
    return true;
}

unsigned AnsiCodePage()
{
    return GetACP();
}
