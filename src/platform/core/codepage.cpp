// codepage.cpp - the conversions between a code page (or UTF-8) and
// UTF-16, and the lead bytes of the ANSI code page.
#include "codepage.h"
#include "process_locale.h"
#include "utf8.h"

#include <algorithm>
#include <cstring>

namespace znvgdi {
namespace {

constexpr DWORD kErrorInvalidFlags = 1004;
// The flags that each direction accepts, for every code page (other bits
// fail with ERROR_INVALID_FLAGS): MB_PRECOMPOSED, MB_COMPOSITE,
// MB_USEGLYPHCHARS, MB_ERR_INVALID_CHARS; WC_DISCARDNS, WC_SEPCHARS,
// WC_DEFAULTCHAR, WC_ERR_INVALID_CHARS, WC_COMPOSITECHECK, WC_NO_BEST_FIT_CHARS.
constexpr DWORD kMbFlags = 0x0F;
constexpr DWORD kWcFlags = 0x6F0;
constexpr DWORD kWcErrInvalidChars = 0x80;

// The code page a conversion reads: CP_ACP is the process's, which may be
// UTF-8.
UINT ResolvedCodePage(UINT codePage)
{
    return codePage == CP_ACP ? ProcessCodePage() : codePage;
}

bool DecodeTable(const CodePageTable &table, const unsigned char *s, size_t n, bool strict, Sink<WCHAR> &out)
{
    for (size_t i = 0; i < n; ++i) {
        unsigned char b = s[i];
        WCHAR c;
        if (table.lead[b] && i + 1 < n && s[i + 1]) {
            c = table.pairs[size_t(b) << 8 | s[i + 1]];
            ++i;
        } else {
            c = b ? table.single[b] : 0;
            if (table.loose[b] && strict)
                return false;
        }
        if (!c && b) {
            if (strict)
                return false;
            c = table.defaultUnicode;
        }
        out.put(WCHAR(c));
    }
    return true;
}

// The best-fit code of a character, or 0.
uint16_t BestFitCode(UINT codePage, WCHAR c)
{
    size_t count = 0;
    const BestFit *table = BestFitTable(codePage, &count);
    const BestFit *end = table + count;
    const BestFit *found = std::lower_bound(table, end, c,
                                            [](const BestFit &entry, WCHAR key) { return entry.character < key; });
    return found != end && found->character == c ? found->code : 0;
}

// The result of a conversion that produced `count` units: the count, or 0
// with ERROR_INSUFFICIENT_BUFFER when they did not fit (what fits is
// written, as on Windows).
int Finish(size_t count, int destinationCount)
{
    if (destinationCount && count > size_t(destinationCount)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return int(count);
}

// The checks both conversions share, in Windows' order: buffers that make
// sense, a known code page, then flags within `allowedFlags`. On success
// *table is that page's table, or null for UTF-8.
bool CheckConversion(UINT codePage, DWORD flags, DWORD allowedFlags, const void *source, int sourceCount,
                     const void *destination, int destinationCount, const CodePageTable **table)
{
    if (!source || sourceCount == 0 || destinationCount < 0 || (!destination && destinationCount) ||
        (destination && destinationCount && source == destination)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    codePage = ResolvedCodePage(codePage);
    *table = codePage == CP_UTF8 ? nullptr : CodePageTableOf(codePage);
    if (codePage != CP_UTF8 && !*table) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (flags & ~allowedFlags) {
        SetLastError(kErrorInvalidFlags);
        return false;
    }
    return true;
}

}  // namespace
}  // namespace znvgdi

using namespace znvgdi;

extern "C" {

// A code page's table is made on first use and may find no memory then
// (it is tried again at the next call): IsDBCSLeadByte then takes every
// byte as a single one, and the conversions fail.
BOOL WINAPI IsDBCSLeadByte(BYTE byte)
try {
    return AnsiTable().lead[byte] ? TRUE : FALSE;
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

// The lead-byte ranges come from the table; UTF-8 says 4 bytes a
// character and no lead bytes, as Windows does.
BOOL WINAPI GetCPInfo(UINT codePage, LPCPINFO info)
try {
    codePage = ResolvedCodePage(codePage);
    const CodePageTable *table = codePage == CP_UTF8 ? nullptr : CodePageTableOf(codePage);
    if (!info || (codePage != CP_UTF8 && !table)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::memset(info, 0, sizeof *info);
    info->DefaultChar[0] = '?';
    if (!table) {
        info->MaxCharSize = 4;
        return TRUE;
    }
    info->DefaultChar[0] = BYTE(table->defaultChar);
    info->MaxCharSize = 1;
    size_t range = 0;
    for (unsigned b = 0; b < 256; ++b) {
        if (!table->lead[b])
            continue;
        info->MaxCharSize = 2;
        if (range >= 2 && info->LeadByte[range - 1] == b - 1) {
            info->LeadByte[range - 1] = BYTE(b);
        } else if (range + 2 < sizeof info->LeadByte) {
            info->LeadByte[range++] = BYTE(b);
            info->LeadByte[range++] = BYTE(b);
        }
    }
    return TRUE;
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceCount, LPWSTR destination,
                               int destinationCount)
try {
    const CodePageTable *table = nullptr;
    if (!CheckConversion(codePage, flags, kMbFlags, source, sourceCount, destination, destinationCount, &table))
        return 0;
    size_t n = sourceCount < 0 ? std::strlen(source) + 1 : size_t(sourceCount);
    const unsigned char *s = reinterpret_cast<const unsigned char *>(source);
    bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
    Sink<WCHAR> out{destination, size_t(destinationCount)};
    // UTF-8 as the ANSI code page fails as wine does, after the whole
    // conversion; CP_UTF8 named keeps stopping at the fault.
    bool ok = table ? DecodeTable(*table, s, n, strict, out) : DecodeUtf8(s, n, strict, out, codePage == CP_ACP);
    if (!ok) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    return Finish(out.count, destinationCount);
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);  // the code page's table could not be made
    return 0;
}

int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceCount, LPSTR destination,
                               int destinationCount, LPCSTR defaultChar, LPBOOL usedDefaultChar)
try {
    const CodePageTable *table = nullptr;
    if (!CheckConversion(codePage, flags, kWcFlags, source, sourceCount, destination, destinationCount, &table))
        return 0;
    // For UTF-8 a default character and its flag are ignored, as in wine.
    size_t n = 0;
    if (sourceCount < 0) {
        while (source[n])
            ++n;
        ++n;
    } else {
        n = size_t(sourceCount);
    }
    Sink<char> out{destination, size_t(destinationCount)};
    if (table) {
        bool used = false;
        char fallback = defaultChar ? *defaultChar : table->defaultChar;
        for (size_t i = 0; i < n; ++i) {
            WCHAR c = source[i];
            uint16_t code = c ? table->back[c] : 0;
            if (c && !code && !(flags & WC_NO_BEST_FIT_CHARS))
                code = BestFitCode(table->id, c);
            if (c && !code) {
                used = true;
                out.put(fallback);
            } else if (code > 0xFF) {
                out.put(char(code >> 8));
                out.put(char(code & 0xFF));
            } else {
                out.put(char(code));
            }
        }
        if (usedDefaultChar)
            *usedDefaultChar = used ? TRUE : FALSE;
    } else {
        if ((flags & kWcErrInvalidChars) && HasLoneSurrogate(source, n)) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
        EncodeUtf8(source, n, out);
        // UTF-8 as the ANSI code page says whether a lone surrogate became
        // U+FFFD, as wine does; CP_UTF8 named leaves the flag alone.
        if (codePage == CP_ACP && usedDefaultChar)
            *usedDefaultChar = HasLoneSurrogate(source, n) ? TRUE : FALSE;
    }
    return Finish(out.count, destinationCount);
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

}  // extern "C"
