// codepage.h - the ANSI code pages that znvgdi knows, as tables.
#ifndef ZNVGDI_CODEPAGE_H
#define ZNVGDI_CODEPAGE_H

#include <znvgdi.h>

#include <vector>

namespace znvgdi {

// One code page: Windows-1252 or a double-byte one (932, 936, 949, 950).
struct CodePageTable {
    UINT id = 0;
    bool lead[256] = {};        // bytes that begin a two-byte character
    WCHAR single[256] = {};     // one-byte characters (0 where none, but for byte 0)
    bool loose[256] = {};       // bytes of `single` that MB_ERR_INVALID_CHARS refuses
    std::vector<WCHAR> pairs;   // lead * 256 + trail -> character (0: none)
    std::vector<uint16_t> back; // character -> one byte, or lead * 256 + trail (0: none)
    WCHAR defaultUnicode = '?'; // what an undecodable byte becomes
    char defaultChar = '?';     // what an unencodable character becomes
};

// The code page that a locale's code set names (nl_langinfo(CODESET)
// first, else the codeset part of the locale name): 932, 936, 949, 950, or
// 1252 for anything else. Either argument may be null.
UINT CodePageOfLocale(const char *codeset, const char *localeName);

// A character with no code of its own in a code page, and the code that
// Windows' best-fit mapping gives it (one byte, or lead * 256 + trail).
struct BestFit {
    WCHAR character;
    uint16_t code;
};

// The best-fit codes of a code page, sorted by character; null and 0 for
// a code page znvgdi does not know.
const BestFit *BestFitTable(UINT codePage, size_t *count);

// The table of a code page (made once, on first use, from glibc's
// converters), or null for a code page znvgdi does not know.
const CodePageTable *CodePageTableOf(UINT codePage);

}  // namespace znvgdi

#endif  // ZNVGDI_CODEPAGE_H
