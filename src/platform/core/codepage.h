// codepage.h - the ANSI code pages that znvgdi knows, as tables, and
// the charset of each.
#ifndef ZNVGDI_CODEPAGE_H
#define ZNVGDI_CODEPAGE_H

#include <znvgdi.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace znvgdi {

// A code for each of the 65,536 UTF-16 units, zero until written. The
// memory is calloc's, fresh pages that cost nothing until touched: a
// single-byte page writes two or three of its 32.
struct CodeArray {
    std::unique_ptr<uint16_t[], void (*)(void *)> codes{nullptr, &std::free};
    // Throws std::bad_alloc where memory runs short, as a vector's would.
    void MakeZeroed()
    {
        codes.reset(static_cast<uint16_t *>(std::calloc(0x10000, sizeof(uint16_t))));
        if (!codes)
            throw std::bad_alloc();
    }
    uint16_t &operator[](size_t unit) { return codes[unit]; }
    uint16_t operator[](size_t unit) const { return codes[unit]; }
};

// One code page: a single-byte one (874, 1250 to 1258) or a double-byte
// one (932, 936, 949, 950).
struct CodePageTable {
    UINT id = 0;
    bool lead[256] = {};         // bytes that begin a two-byte character
    WCHAR single[256] = {};      // one-byte characters (0 where none, but for byte 0)
    bool loose[256] = {};        // bytes of `single` that MB_ERR_INVALID_CHARS refuses
    std::vector<WCHAR> pairs;    // lead * 256 + trail -> character (0: none)
    CodeArray back;              // character -> one byte, or lead * 256 + trail (0: none)
    WCHAR defaultUnicode = '?';  // what an undecodable byte becomes
    char defaultChar = '?';      // what an unencodable character becomes
};

// A character with no code of its own in a code page, and the code that
// Windows' best-fit mapping gives it (one byte, or lead * 256 + trail).
struct BestFit {
    WCHAR character;
    uint16_t code;
};

// The best-fit codes of a code page, sorted by character; null and 0 for
// a code page znvgdi does not know.
const BestFit *BestFitTable(UINT codePage, size_t *count);

// A single-byte code page as Windows has it (generated): what each byte
// decodes to, the bytes MB_ERR_INVALID_CHARS refuses (a bit set), and the
// best-fit codes.
struct SingleBytePage {
    UINT id;
    const WCHAR *bytes;           // 256 characters
    const uint32_t *strictFails;  // 256 bits
    const BestFit *bestFit;
    size_t bestFitCount;
};

// The single-byte code page, or null.
const SingleBytePage *SingleBytePageOf(UINT codePage);

// The charset of an ANSI code page (ANSI_CHARSET for one it does not know).
BYTE CharsetOfCodePage(UINT codePage);

// The code page in which the A calls read the strings and codes for a font
// of `charSet`: that charset's own, but for an ANSI-charset font the
// process's code page where that is Chinese or Korean (Windows' associated
// charset; not so for Japanese), and the process's code page for a symbol
// or unknown charset.
UINT CodePageOfCharset(BYTE charSet);

// The table of a code page (made once, on first use, from the generated
// single-byte pages or from glibc's double-byte converters), or null for a
// code page znvgdi does not know.
const CodePageTable *CodePageTableOf(UINT codePage);

// The table of the process's ANSI code page.
const CodePageTable &AnsiTable();

}  // namespace znvgdi

#endif  // ZNVGDI_CODEPAGE_H
