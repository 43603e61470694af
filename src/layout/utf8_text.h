/*
 * utf8_text.h - how the library reads text when the process's ANSI code
 * page is UTF-8 (65001): a character is one UTF-8 sequence, an ill-formed
 * stretch is one U+FFFD (grouped as the platform's UTF-8 conversion groups
 * it), and no carriage return, line feed or NUL is ever part of one, so
 * line breaks and the end of the text stay where the bytes put them.
 */
#ifndef LAYOUT_UTF8_TEXT_H
#define LAYOUT_UTF8_TEXT_H

#include <stddef.h>
#include <stdint.h>

#include "platform/platform.h"

const UINT UTF8_CODE_PAGE = 65001;
const uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

/* Whether the process reads its ANSI text as UTF-8. */
static inline bool TextIsUtf8(void)
{
    return GetACP() == UTF8_CODE_PAGE;
}

/* One character of UTF-8 text: its scalar value (U+FFFD for an ill-formed
 * stretch) and the bytes it takes. */
struct Utf8Character {
    uint32_t scalar;
    int32_t bytes;
};

static inline bool IsContinuationByte(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

/* The character at `p`, which is not the terminating NUL. A stretch is
 * ill formed from its first byte that cannot begin a sequence, or from
 * the first byte that does not continue it; an overlong form, a surrogate
 * or a value beyond U+10FFFF is known at the second byte, which then
 * belongs to the stretch. Only continuation bytes are taken after the
 * first, so a CR, LF or NUL never is. */
static inline Utf8Character ReadUtf8Character(const char *text)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    const unsigned char b = p[0];
    if (b < 0x80)
        return Utf8Character{b, 1};
    const int trail = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 0;
    uint32_t value = b & (trail == 1 ? 0x1Fu : trail == 2 ? 0x0Fu : 0x07u);
    for (int k = 1; k <= trail; ++k) {
        if (!IsContinuationByte(p[k]))
            return Utf8Character{REPLACEMENT_CHARACTER, k};
        value = value << 6 | (p[k] & 0x3Fu);
        if (k == 1) {
            const bool overlong = (trail == 2 && value < 0x20) || (trail == 3 && value < 0x10);
            const bool surrogate = trail == 2 && value >= 0x360 && value <= 0x37F;
            const bool tooLarge = trail == 3 && value >= 0x110;
            if (overlong || surrogate || tooLarge)
                return Utf8Character{REPLACEMENT_CHARACTER, 2};
        }
    }
    if (!trail)
        return Utf8Character{REPLACEMENT_CHARACTER, 1};
    return Utf8Character{value, trail + 1};
}

/* The UTF-16 units of a scalar value: 1, or 2 (a surrogate pair). */
static inline int Utf16Units(uint32_t scalar, WCHAR units[2])
{
    if (scalar < 0x10000) {
        units[0] = (WCHAR)scalar;
        return 1;
    }
    units[0] = (WCHAR)(0xD800 + ((scalar - 0x10000) >> 10));
    units[1] = (WCHAR)(0xDC00 + ((scalar - 0x10000) & 0x3FF));
    return 2;
}

/* The bytes of a scalar value in UTF-8, written at `out` (room for 4). */
static inline int WriteUtf8(uint32_t scalar, char *out)
{
    if (scalar < 0x80) {
        out[0] = (char)scalar;
        return 1;
    }
    if (scalar < 0x800) {
        out[0] = (char)(0xC0 | scalar >> 6);
        out[1] = (char)(0x80 | (scalar & 0x3F));
        return 2;
    }
    if (scalar < 0x10000) {
        out[0] = (char)(0xE0 | scalar >> 12);
        out[1] = (char)(0x80 | (scalar >> 6 & 0x3F));
        out[2] = (char)(0x80 | (scalar & 0x3F));
        return 3;
    }
    out[0] = (char)(0xF0 | scalar >> 18);
    out[1] = (char)(0x80 | (scalar >> 12 & 0x3F));
    out[2] = (char)(0x80 | (scalar >> 6 & 0x3F));
    out[3] = (char)(0x80 | (scalar & 0x3F));
    return 4;
}

/* The UTF-16 units of `count` bytes of UTF-8 at `text`, into `out`, which
 * has room for `count` units (no byte gives more than one). */
static inline size_t Utf8ToUtf16(const char *text, size_t count, WCHAR *out)
{
    size_t units = 0;
    for (size_t i = 0; i < count;) {
        const Utf8Character c = ReadUtf8Character(text + i);
        units += (size_t)Utf16Units(c.scalar, out + units);
        i += (size_t)c.bytes;
    }
    return units;
}

#endif /* LAYOUT_UTF8_TEXT_H */
