#include "ansi_text.h"

#include <stdio.h>

#include <vector>

#include "platform_api.h"

namespace {

// The code point of the UTF-16 character at `i`, and its length in units.
unsigned CodePoint(const std::vector<WCHAR> &wide, size_t i, size_t &units)
{
    const unsigned first = wide[i];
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

}  // namespace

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
        if (n <= 0 || usedDefault) {
            ++missingCount;
            if (missingCount <= 8) {
                char name[16];
                snprintf(name, sizeof name, "U+%04X", cp);
                missing += (missing.empty() ? "" : ", ") + std::string(name) + " '" + Utf8Of(cp) + "'";
            }
            ansi += '?';
        } else {
            ansi.append(bytes, static_cast<size_t>(n));
        }
        i += units;
    }
    if (missingCount > 0 && !replace) {
        if (missingCount > 8)
            missing += ", ...";
        error = "has " + std::to_string(missingCount) + " character" + (missingCount == 1 ? "" : "s") +
                " that code page " + std::to_string(AnsiCodePage()) + " cannot hold: " + missing +
                " (--replace draws them as \"?\")";
        return false;
    }
    return true;
}

unsigned AnsiCodePage()
{
    return GetACP();
}
