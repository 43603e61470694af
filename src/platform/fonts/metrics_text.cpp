// metrics_text.cpp - GetTextMetricsA, text extents and character widths of
// the font selected into a DC, in wine's numbers.
#include "codepage.h"
#include "font_instance.h"
#include "font_object.h"
#include "memory_short.h"

#include <vector>

using namespace znvgdi;

namespace {

// The selected font object: it holds its realised font, which the calls
// use by reference (copying that shared pointer on every call would make
// threads drawing in the same font contend for its count).
std::shared_ptr<FontObject> FontOf(HDC hdc)
{
    std::shared_ptr<FontObject> font = SelectedFont(hdc);
    if (!font || !font->instance) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return font;
}

// The sum of the cell widths of `count` UTF-16 units, each measured alone
// (so each half of a surrogate pair is the missing glyph, as in wine).
// A sum that 32 bits cannot hold is refused rather than wrapped, and a
// failure while memory ran short (since `watch` began) says so.
BOOL SumWidths(FontInstance *font, const WCHAR *wide, int count, const MemoryWatch &watch, LPSIZE size)
{
    int64_t width = 0;
    for (int i = 0; i < count; i++) {
        int w = 0;
        if (!font->CharWidth(wide[size_t(i)], &w)) {
            SetLastError(watch.Short()            ? ERROR_NOT_ENOUGH_MEMORY
                         : font->beyondArithmetic ? ERROR_ARITHMETIC_OVERFLOW
                                                  : ERROR_CAN_NOT_COMPLETE);
            return FALSE;
        }
        width += w;
    }
    if (watch.Short()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);  // the conversion, say, came out short
        return FALSE;
    }
    if (width > INT32_MAX || width < INT32_MIN) {
        SetLastError(ERROR_ARITHMETIC_OVERFLOW);
        return FALSE;
    }
    size->cx = LONG(width);
    size->cy = font->reported.height;
    return TRUE;
}

// The checks of both text extents, in Windows' order; false when the call
// is answered: with failure, or with 0 by 0 for an empty string. *font is
// the realised font otherwise.
bool StartTextExtent(HDC hdc, const void *string, int count, LPSIZE size, BOOL *answer, FontInstance **font,
                     std::shared_ptr<FontObject> *object)
{
    *object = SelectedFont(hdc);
    *answer = FALSE;
    if (!*object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (!size || count < 0 || (count > 0 && !string)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // An empty string measures nothing, even in a font that could not be
    // realised (no fonts installed at all): Windows says 0 by 0.
    if (count == 0) {
        size->cx = 0;
        size->cy = 0;
        *answer = TRUE;
        return false;
    }
    *font = (*object)->instance.get();
    if (!*font) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return true;
}

BOOL WideTextExtent(HDC hdc, LPCWSTR string, int count, LPSIZE size)
{
    std::shared_ptr<FontObject> object;
    FontInstance *font = nullptr;
    BOOL answer;
    if (!StartTextExtent(hdc, string, count, size, &answer, &font, &object))
        return answer;
    const MemoryWatch watch;
    return SumWidths(font, string, count, watch, size);
}

// Wide codes are read whole: a character beyond 16 bits is measured by its
// own glyph, where the font has one (wine does so here, unlike its glyph
// calls). A range that runs backwards asks for nothing and succeeds.
BOOL WideCharWidths(HDC hdc, UINT first, UINT last, LPINT widths)
{
    std::shared_ptr<FontObject> object = FontOf(hdc);
    if (!object)
        return FALSE;
    if (!widths) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FontInstance *font = object->instance.get();
    for (UINT code = first; code <= last; code++) {
        int w = 0;
        if (!font->CharWidth(code, &w)) {
            SetLastError(ERROR_CAN_NOT_COMPLETE);
            return FALSE;
        }
        widths[code - first] = w;
        if (code == last)
            break;  // last may be the largest code
    }
    return TRUE;
}

BOOL TextExtent(HDC hdc, LPCSTR string, int count, LPSIZE size)
{
    std::shared_ptr<FontObject> object;
    FontInstance *font = nullptr;
    BOOL answer;
    if (!StartTextExtent(hdc, string, count, size, &answer, &font, &object))
        return answer;
    const MemoryWatch watch;
    // A short text converts on the stack: measuring it allocates nothing,
    // so widths known before measure again without fail.
    WCHAR shortText[64];
    std::vector<WCHAR> longText;
    WCHAR *wide = shortText;
    if (size_t(count) + 1 > sizeof shortText / sizeof *shortText) {
        longText.resize(size_t(count) + 1);
        wide = longText.data();
    }
    int n = MultiByteToWideChar(CodePageOfCharset(font->key.charSet), 0, string, count, wide, count + 1);
    return SumWidths(font, wide, n, watch, size);
}

// The widths of the codes first..last, as wine makes them: the codes
// become one string in the font's code page (a code above 0xFF its high
// byte and its low one, a lead byte alone 0x1F), and the widths are those
// of that string's characters. A code whose high byte leads nothing thus
// gives two characters, and the characters outrun the codes; only as
// many widths as codes are written (wine writes them all, past the end of
// the caller's array). A range that the code page cannot hold fails and
// leaves the last error as it was: in a single-byte code page one past
// 0xFF, in a double-byte one one past 0xFFFF or over two high bytes.
BOOL CharWidths(HDC hdc, UINT first, UINT last, LPINT widths)
{
    std::shared_ptr<FontObject> object = SelectedFont(hdc);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The "System" font of a system without fonts has no widths; it fails
    // with the last error as it was, as in wine.
    FontInstance *font = object->instance.get();
    if (!font)
        return FALSE;
    // The code page is the font's, as for strings.
    const UINT codePage = CodePageOfCharset(font->key.charSet);
    const bool doubleByte = codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
    if (!widths) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (first > last || (doubleByte ? last > 0xffff || (first ^ last) > 0xff : last > 0xff))
        return FALSE;
    const MemoryWatch watch;
    const CodePageTable *table = CodePageTableOf(codePage);
    // At most 256 codes (one high byte), two bytes each.
    const size_t count = size_t(last - first) + 1;
    char bytes[512];
    size_t length = 0;
    for (UINT code = first; code <= last; code++) {
        if (code > 0xff)
            bytes[length++] = char(code >> 8);
        const bool loneLead = code <= 0xff && doubleByte && table && table->lead[code];
        bytes[length++] = char(loneLead ? 0x1f : code & 0xff);
    }
    WCHAR wide[512];
    const int n = MultiByteToWideChar(codePage, 0, bytes, int(length), wide, int(length));
    for (size_t i = 0; i < count; i++) {
        int w = 0;
        // Each code gives at least one character; should the conversion
        // have failed (no memory for its table), the call fails below.
        if (!font->CharWidth(i < size_t(n > 0 ? n : 0) ? wide[i] : 0, &w) || watch.Short()) {
            SetLastError(watch.Short()            ? ERROR_NOT_ENOUGH_MEMORY
                         : font->beyondArithmetic ? ERROR_ARITHMETIC_OVERFLOW
                                                  : ERROR_CAN_NOT_COMPLETE);
            return FALSE;
        }
        widths[i] = w;
    }
    return TRUE;
}

}  // namespace

extern "C" ZNVGDI_API BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics)
try {
    std::shared_ptr<FontObject> object = FontOf(hdc);
    if (!object)
        return FALSE;
    FontInstance *font = object->instance.get();
    if (!metrics) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ToTextMetricA(font->reported, metrics);
    return TRUE;
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

extern "C" ZNVGDI_API BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR string, int count, LPSIZE size)
try {
    return TextExtent(hdc, string, count, size);
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

extern "C" ZNVGDI_API BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR string, int count, LPSIZE size)
try {
    return TextExtent(hdc, string, count, size);
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

extern "C" ZNVGDI_API BOOL WINAPI GetCharWidthA(HDC hdc, UINT first, UINT last, LPINT widths)
try {
    return CharWidths(hdc, first, last, widths);
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

extern "C" ZNVGDI_API BOOL WINAPI GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths)
try {
    return CharWidths(hdc, first, last, widths);
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

extern "C" ZNVGDI_API BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR string, int count, LPSIZE size)
try {
    return WideTextExtent(hdc, string, count, size);
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

extern "C" ZNVGDI_API BOOL WINAPI GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT widths)
try {
    return WideCharWidths(hdc, first, last, widths);
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}
