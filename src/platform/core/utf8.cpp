// utf8.cpp - UTF-8 to and from UTF-16, with Windows' handling of
// ill-formed input.
#include "utf8.h"

namespace znvgdi {
namespace {

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Decodes the UTF-8 sequence at s[0]: returns its length and sets *c,
// U+FFFD when it is ill formed. An ill-formed sequence is grouped as
// Windows (wine) groups it into one U+FFFD: the lead byte with the
// continuation bytes read before the fault was known (an overlong or
// surrogate form, or a value above U+10FFFF, is known at the second byte).
// A sequence cut short by the end of the input takes its continuation
// bytes only, so that a following character survives (wine drops it).
size_t DecodeUtf8Sequence(const unsigned char *s, size_t n, uint32_t *c)
{
    unsigned char b = s[0];
    if (b < 0x80) {
        *c = b;
        return 1;
    }
    *c = 0xFFFD;
    unsigned trail = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 0;
    if (!trail)
        return 1;
    if (n < trail + 1) {
        size_t i = 1;
        while (i < n && IsContinuation(s[i]))
            ++i;
        return i;
    }
    uint32_t value = b & (trail == 1 ? 0x1F : trail == 2 ? 0x0F : 0x07);
    for (unsigned k = 1; k <= trail; ++k) {
        if (!IsContinuation(s[k]))
            return k;
        value = value << 6 | (s[k] & 0x3F);
        if (k == 1) {
            bool overlong = (trail == 2 && value < 0x20) || (trail == 3 && value < 0x10);
            bool surrogate = trail == 2 && value >= 0x360 && value <= 0x37F;
            bool tooLarge = trail == 3 && value >= 0x110;
            if (overlong || surrogate || tooLarge)
                return 2;
        }
    }
    *c = value;
    return trail + 1;
}

}  // namespace

// UTF-8 to UTF-16; false at the first ill-formed sequence when `strict`.
bool DecodeUtf8(const unsigned char *s, size_t n, bool strict, Sink<WCHAR> &result, bool wholeOnFault)
{
    Sink<WCHAR> out = result;  // a local copy stays in registers
    bool faultless = true;
    for (size_t i = 0; i < n;) {
        if (s[i] < 0x80) {  // ASCII is itself: no sequence to decode
            out.put(WCHAR(s[i]));
            ++i;
            continue;
        }
        uint32_t c;
        size_t length = DecodeUtf8Sequence(s + i, n - i, &c);
        bool valid = c != 0xFFFD || (length == 3 && s[i] == 0xEF);
        if (!valid && strict) {
            faultless = false;
            if (!wholeOnFault) {
                result = out;
                return false;
            }
        }
        if (c >= 0x10000) {
            out.put(WCHAR(0xD800 + ((c - 0x10000) >> 10)));
            out.put(WCHAR(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.put(WCHAR(c));
        }
        i += length;
    }
    result = out;
    return faultless;
}

void EncodeUtf8(const WCHAR *s, size_t n, Sink<char> &result)
{
    Sink<char> out = result;  // a local copy stays in registers
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.put(char(c));
        } else if (c < 0x800) {
            out.put(char(0xC0 | c >> 6));
            out.put(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.put(char(0xE0 | c >> 12));
            out.put(char(0x80 | (c >> 6 & 0x3F)));
            out.put(char(0x80 | (c & 0x3F)));
        } else {
            out.put(char(0xF0 | c >> 18));
            out.put(char(0x80 | (c >> 12 & 0x3F)));
            out.put(char(0x80 | (c >> 6 & 0x3F)));
            out.put(char(0x80 | (c & 0x3F)));
        }
    }
    result = out;
}

bool HasLoneSurrogate(const WCHAR *s, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
            ++i;
        else if (s[i] >= 0xD800 && s[i] <= 0xDFFF)
            return true;
    }
    return false;
}

}  // namespace znvgdi
