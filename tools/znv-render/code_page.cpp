/*
 * Settles which code page the process works in, and converts single characters between UTF-8 text
 * and scalar values. Off Windows the choice is left in an environment variable, so ChooseCodePage
 * has to run before anything reads that variable; on Windows it only compares GetACP with the
 * wish. The two character functions work on bytes alone and do not depend on that choice.
 */
#include "code_page.h"

#include <stdlib.h>

#include "platform_api.h"

namespace {

const char kVariable[] = "ZNV_ACTIVE_CODE_PAGE";

}  // namespace

bool ChooseCodePage(bool ansi, std::string &error)
{
#ifdef _WIN32
    (void)kVariable;
    if (ansi && GetACP() == CP_UTF8) {
        error = "--code-page ansi: znv-render.exe runs with UTF-8 as its code page (its manifest asks for it)";
        return false;
    }
#else
    if (ansi)
        unsetenv(kVariable);
    else
        setenv(kVariable, "UTF-8", 1);
#endif
    (void)error;
    return true;
}

bool DrawsUtf8()
{
    return GetACP() == CP_UTF8;
}

std::string Utf8OfScalar(uint32_t c)
{
    std::string s;
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | c >> 6);
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | c >> 12);
        s += char(0x80 | (c >> 6 & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | c >> 18);
        s += char(0x80 | (c >> 12 & 0x3F));
        s += char(0x80 | (c >> 6 & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

bool ParseCharacter(const std::string &text, uint32_t &scalar)
{
    // The size test lets a plain "U" through as the letter itself, while "U+" with no digits falls
    // to the UTF-8 path and fails there.
    if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+') {
        char *end = nullptr;
        const unsigned long v = strtoul(text.c_str() + 2, &end, 16);
        if (*end != '\0' || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            return false;
        scalar = uint32_t(v);
        return true;
    }
    // Itself: one well-formed UTF-8 sequence (read here, before the code
    // page is decided).
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text.c_str());
    const size_t n = text.size();
    const size_t length = n == 0                         ? 0
                          : p[0] < 0x80                  ? 1
                          : p[0] >= 0xC2 && p[0] <= 0xDF ? 2
                          : p[0] >= 0xE0 && p[0] <= 0xEF ? 3
                          : p[0] >= 0xF0 && p[0] <= 0xF4 ? 4
                                                         : 0;
    if (length == 0 || length != n)
        return false;
    // The mask keeps the payload bits of the lead byte: for E2 82 AC it is 0x0F, so c runs 0x2,
    // 0x82, 0x20AC.
    uint32_t c = length == 1 ? p[0] : p[0] & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return false;
        c = c << 6 | (p[k] & 0x3F);
    }
    // Refuses overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes start at.
    // Utf8OfScalar comes out empty for surrogates and for F4 90 80 80, which is 0x110000.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || Utf8OfScalar(c).empty())
        return false;
    scalar = c;
    return true;
}
