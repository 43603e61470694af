// codepage_tables.cpp - the ANSI code pages as tables: the single-byte
// ones from their generated pages, the double-byte ones from glibc's iconv
// with Windows' own additions; and the charset of each code page.
//
// Each code page becomes a table once; after that a conversion is plain
// table lookups and needs no lock.
#include "codepage.h"
#include "process_locale.h"

#include <iconv.h>

#include <cstring>

namespace znvgdi {
namespace {

// A single byte that Windows decodes where glibc does not; a `loose` one
// only without MB_ERR_INVALID_CHARS.
struct ExtraByte {
    unsigned char byte;
    WCHAR character;
    // DecodeTable refuses a loose byte in a strict conversion. In code page 932 the extra 0xA0
    // gives 0xF8F0 without MB_ERR_INVALID_CHARS and fails the whole call with it, while the extra
    // 0x80 passes both ways.
    bool loose;
};

// Windows maps the user-defined rows of the double-byte code pages onto
// the Private Use Area, where glibc's converters map nothing: each run
// takes the codes first..last (one row's stretch) to consecutive
// characters from `character`. Measured from Windows' (wine's) tables.
struct UserDefinedRun {
    // Both ends are inclusive, and a run never crosses a gap in the trail bytes. 0xA140..0xA17E
    // holds 63 codes, so from 0xE4C6 it ends at 0xE504, and the run after it restarts at 0xA180
    // with 0xE505, leaving 0xA17F unmapped.
    uint16_t first, last;
    WCHAR character;
};

const UserDefinedRun kUserDefined936[] = {
    {0xA140, 0xA17E, 0xE4C6}, {0xA180, 0xA1A0, 0xE505}, {0xA240, 0xA27E, 0xE526}, {0xA280, 0xA2A0, 0xE565},
    {0xA2AB, 0xA2B0, 0xE766}, {0xA2E3, 0xA2E4, 0xE76C}, {0xA2EF, 0xA2F0, 0xE76E}, {0xA2FD, 0xA2FE, 0xE770},
    {0xA340, 0xA37E, 0xE586}, {0xA380, 0xA3A0, 0xE5C5}, {0xA440, 0xA47E, 0xE5E6}, {0xA480, 0xA4A0, 0xE625},
    {0xA4F4, 0xA4FE, 0xE772}, {0xA540, 0xA57E, 0xE646}, {0xA580, 0xA5A0, 0xE685}, {0xA5F7, 0xA5FE, 0xE77D},
    {0xA640, 0xA67E, 0xE6A6}, {0xA680, 0xA6A0, 0xE6E5}, {0xA6B9, 0xA6C0, 0xE785}, {0xA6D9, 0xA6DF, 0xE78D},
    {0xA6EC, 0xA6ED, 0xE794}, {0xA6F3, 0xA6F3, 0xE796}, {0xA6F6, 0xA6FE, 0xE797}, {0xA740, 0xA77E, 0xE706},
    {0xA780, 0xA7A0, 0xE745}, {0xA7C2, 0xA7D0, 0xE7A0}, {0xA7F2, 0xA7FE, 0xE7AF}, {0xA896, 0xA8A0, 0xE7BC},
    {0xA8BC, 0xA8BC, 0xE7C7}, {0xA8BF, 0xA8BF, 0xE7C8}, {0xA8C1, 0xA8C4, 0xE7C9}, {0xA8EA, 0xA8FE, 0xE7CD},
    {0xA958, 0xA958, 0xE7E2}, {0xA95B, 0xA95B, 0xE7E3}, {0xA95D, 0xA95F, 0xE7E4}, {0xA989, 0xA995, 0xE7E7},
    {0xA997, 0xA9A3, 0xE7F4}, {0xA9F0, 0xA9FE, 0xE801}, {0xAAA1, 0xAAFE, 0xE000}, {0xABA1, 0xABFE, 0xE05E},
    {0xACA1, 0xACFE, 0xE0BC}, {0xADA1, 0xADFE, 0xE11A}, {0xAEA1, 0xAEFE, 0xE178}, {0xAFA1, 0xAFFE, 0xE1D6},
    {0xD7FA, 0xD7FE, 0xE810}, {0xF8A1, 0xF8FE, 0xE234}, {0xF9A1, 0xF9FE, 0xE292}, {0xFAA1, 0xFAFE, 0xE2F0},
    {0xFBA1, 0xFBFE, 0xE34E}, {0xFCA1, 0xFCFE, 0xE3AC}, {0xFDA1, 0xFDFE, 0xE40A}, {0xFE50, 0xFE7E, 0xE815},
    {0xFE80, 0xFEA0, 0xE844}, {0xFEA1, 0xFEFE, 0xE468},
};
const UserDefinedRun kUserDefined949[] = {
    {0xC9A1, 0xC9FE, 0xE000},
    {0xFEA1, 0xFEFE, 0xE05E},
};
// The characters do not rise with the codes over the whole table. They start at 0xE000 for 0xFA40,
// go on from 0xFEFE (0xE310) to 0x8E40 (0xE311), and from 0xA0FE (0xEEB7) to 0x8140 (0xEEB8).
const UserDefinedRun kUserDefined950[] = {
    {0x8140, 0x817E, 0xEEB8}, {0x81A1, 0x81FE, 0xEEF7}, {0x8240, 0x827E, 0xEF55}, {0x82A1, 0x82FE, 0xEF94},
    {0x8340, 0x837E, 0xEFF2}, {0x83A1, 0x83FE, 0xF031}, {0x8440, 0x847E, 0xF08F}, {0x84A1, 0x84FE, 0xF0CE},
    {0x8540, 0x857E, 0xF12C}, {0x85A1, 0x85FE, 0xF16B}, {0x8640, 0x867E, 0xF1C9}, {0x86A1, 0x86FE, 0xF208},
    {0x8740, 0x877E, 0xF266}, {0x87A1, 0x87FE, 0xF2A5}, {0x8840, 0x887E, 0xF303}, {0x88A1, 0x88FE, 0xF342},
    {0x8940, 0x897E, 0xF3A0}, {0x89A1, 0x89FE, 0xF3DF}, {0x8A40, 0x8A7E, 0xF43D}, {0x8AA1, 0x8AFE, 0xF47C},
    {0x8B40, 0x8B7E, 0xF4DA}, {0x8BA1, 0x8BFE, 0xF519}, {0x8C40, 0x8C7E, 0xF577}, {0x8CA1, 0x8CFE, 0xF5B6},
    {0x8D40, 0x8D7E, 0xF614}, {0x8DA1, 0x8DFE, 0xF653}, {0x8E40, 0x8E7E, 0xE311}, {0x8EA1, 0x8EFE, 0xE350},
    {0x8F40, 0x8F7E, 0xE3AE}, {0x8FA1, 0x8FFE, 0xE3ED}, {0x9040, 0x907E, 0xE44B}, {0x90A1, 0x90FE, 0xE48A},
    {0x9140, 0x917E, 0xE4E8}, {0x91A1, 0x91FE, 0xE527}, {0x9240, 0x927E, 0xE585}, {0x92A1, 0x92FE, 0xE5C4},
    {0x9340, 0x937E, 0xE622}, {0x93A1, 0x93FE, 0xE661}, {0x9440, 0x947E, 0xE6BF}, {0x94A1, 0x94FE, 0xE6FE},
    {0x9540, 0x957E, 0xE75C}, {0x95A1, 0x95FE, 0xE79B}, {0x9640, 0x967E, 0xE7F9}, {0x96A1, 0x96FE, 0xE838},
    {0x9740, 0x977E, 0xE896}, {0x97A1, 0x97FE, 0xE8D5}, {0x9840, 0x987E, 0xE933}, {0x98A1, 0x98FE, 0xE972},
    {0x9940, 0x997E, 0xE9D0}, {0x99A1, 0x99FE, 0xEA0F}, {0x9A40, 0x9A7E, 0xEA6D}, {0x9AA1, 0x9AFE, 0xEAAC},
    {0x9B40, 0x9B7E, 0xEB0A}, {0x9BA1, 0x9BFE, 0xEB49}, {0x9C40, 0x9C7E, 0xEBA7}, {0x9CA1, 0x9CFE, 0xEBE6},
    {0x9D40, 0x9D7E, 0xEC44}, {0x9DA1, 0x9DFE, 0xEC83}, {0x9E40, 0x9E7E, 0xECE1}, {0x9EA1, 0x9EFE, 0xED20},
    {0x9F40, 0x9F7E, 0xED7E}, {0x9FA1, 0x9FFE, 0xEDBD}, {0xA040, 0xA07E, 0xEE1B}, {0xA0A1, 0xA0FE, 0xEE5A},
    {0xFA40, 0xFA7E, 0xE000}, {0xFAA1, 0xFAFE, 0xE03F}, {0xFB40, 0xFB7E, 0xE09D}, {0xFBA1, 0xFBFE, 0xE0DC},
    {0xFC40, 0xFC7E, 0xE13A}, {0xFCA1, 0xFCFE, 0xE179}, {0xFD40, 0xFD7E, 0xE1D7}, {0xFDA1, 0xFDFE, 0xE216},
    {0xFE40, 0xFE7E, 0xE274}, {0xFEA1, 0xFEFE, 0xE2B3},
};

struct CodePageInfo {
    UINT id;
    const char *iconvName;
    // Ranges come as low, high pairs. 932 has two, 0x81..0x9F and 0xE0..0xFC, and the bytes
    // between them are decoded as single ones.
    unsigned char leadRanges[4];  // two inclusive ranges of lead bytes (0, 0: none)
    WCHAR defaultUnicode;
    ExtraByte extras[6];  // ends at the first zero byte
    const UserDefinedRun *userDefined;
    size_t userDefinedCount;
};

// Takes the length from the array's type, so the count in kCodePages follows when a run is added
// or removed.
template <size_t N>
constexpr size_t CountOf(const UserDefinedRun (&)[N])
{
    return N;
}

// The position of a row is the index given to TableAt in CodePageTableOf, so reordering the rows
// means changing that switch too.
const CodePageInfo kCodePages[] = {
    {932,
     "CP932",
     {0x81, 0x9F, 0xE0, 0xFC},
     0x30FB,
     {{0x80, 0x80, false}, {0xA0, 0xF8F0, true}, {0xFD, 0xF8F1, true}, {0xFE, 0xF8F2, true}, {0xFF, 0xF8F3, true}},
     nullptr,
     0},
    {936, "CP936", {0x81, 0xFE, 0, 0}, '?', {{0xFF, 0xF8F5, true}}, kUserDefined936, CountOf(kUserDefined936)},
    {949,
     "CP949",
     {0x81, 0xFE, 0, 0},
     '?',
     {{0x80, 0x80, false}, {0xFF, 0xF8F7, true}},
     kUserDefined949,
     CountOf(kUserDefined949)},
    {950, "CP950", {0x81, 0xFE, 0, 0}, '?', {{0xFF, 0xF8F8, true}}, kUserDefined950, CountOf(kUserDefined950)},
};

// Where a character has two codes, the one Windows encodes it as: code
// page 932 prefers IBM's extension rows (FA-FC) to NEC's copy of them (ED,
// EE); otherwise the first code, but for the few of kPreferred950.
bool PrefersLater(UINT codePage, uint16_t current, uint16_t candidate)
{
    // Build visits codes in rising order, so an ED or EE code is already in `back` when the FA..FC
    // one turns up and replaces it. A character whose first code lies in another row, or is a
    // single byte, keeps that code.
    return codePage == 932 && (current >> 8 == 0xED || current >> 8 == 0xEE) && candidate >> 8 >= 0xFA;
}

// These change encoding only: `pairs` still decodes every code of such a character, and `back`
// alone is pointed at the code listed here.
const struct {
    WCHAR character;
    uint16_t code;
} kPreferred950[] = {{0x2550, 0xF9F9}, {0x255E, 0xF9E9}, {0x2561, 0xF9EB},
                     {0x256A, 0xF9EA}, {0x5341, 0xA451}, {0x5345, 0xA4CA}};

// Converts `count` bytes to one UTF-16 unit; 0 when they are not exactly
// one character of the BMP.
WCHAR DecodeOne(iconv_t cd, const unsigned char *bytes, size_t count)
{
    // Puts the converter back into its initial state, so that a sequence that failed in the
    // previous call cannot affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {char(bytes[0]), count > 1 ? char(bytes[1]) : '\0'};
    unsigned char out[8];
    char *inPtr = in;
    char *outPtr = reinterpret_cast<char *>(out);
    size_t inLeft = count, outLeft = sizeof out;
    // An incomplete or invalid sequence returns -1. Exactly two bytes of output means one UTF-16
    // unit; a surrogate pair would take four and two characters likewise, and neither fits a WCHAR
    // entry.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0 || sizeof out - outLeft != 2)
        return 0;
    // The converter writes UTF-16LE, so the low byte comes first whatever the byte order of the
    // host.
    return WCHAR(out[0] | out[1] << 8);
}

void Build(CodePageTable &table, const CodePageInfo &info)
{
    table.id = info.id;
    table.defaultUnicode = info.defaultUnicode;
    for (int r = 0; r < 4 && info.leadRanges[r]; r += 2)
        for (int b = info.leadRanges[r]; b <= info.leadRanges[r + 1]; ++b)
            table.lead[b] = true;
    table.back.MakeZeroed();
    bool anyLead = false;
    for (int b = 0; b < 256; ++b)
        anyLead = anyLead || table.lead[b];
    // Allocated before the converter is opened, so that a failing
    // allocation leaves nothing open.
    if (anyLead)
        table.pairs.assign(0x10000, 0);
    iconv_t cd = iconv_open("UTF-16LE", info.iconvName);
    if (cd == iconv_t(-1))
        return;
    for (int b = 1; b < 256; ++b) {
        if (table.lead[b])
            continue;
        unsigned char byte = (unsigned char)b;
        WCHAR c = DecodeOne(cd, &byte, 1);
        for (const ExtraByte &extra : info.extras) {
            if (extra.byte == b && !c) {
                c = extra.character;
                table.loose[b] = extra.loose;
            }
        }
        table.single[b] = c;
        if (c && !table.back[c])
            table.back[c] = uint16_t(b);
    }
    if (anyLead) {
        for (int lead = 0x81; lead < 256; ++lead) {
            if (!table.lead[lead])
                continue;
            for (int trail = 0x40; trail < 256; ++trail) {
                unsigned char pair[2] = {(unsigned char)lead, (unsigned char)trail};
                WCHAR c = DecodeOne(cd, pair, 2);
                uint16_t code = uint16_t(lead << 8 | trail);
                table.pairs[code] = c;
                if (c && (!table.back[c] || PrefersLater(info.id, table.back[c], code)))
                    table.back[c] = code;
            }
        }
        for (size_t r = 0; r < info.userDefinedCount; ++r) {
            const UserDefinedRun &run = info.userDefined[r];
            for (unsigned code = run.first; code <= run.last; ++code) {
                WCHAR c = WCHAR(run.character + (code - run.first));
                if (table.pairs[code])
                    continue;
                table.pairs[code] = c;
                if (!table.back[c])
                    table.back[c] = uint16_t(code);
            }
        }
        if (info.id == 950)
            for (const auto &preferred : kPreferred950)
                table.back[preferred.character] = preferred.code;
    }
    iconv_close(cd);
}

void BuildSingleByte(CodePageTable &table, const SingleBytePage &page)
{
    table.id = page.id;
    table.back.MakeZeroed();
    for (int b = 1; b < 256; ++b) {
        WCHAR c = page.bytes[b];
        table.single[b] = c;
        table.loose[b] = (page.strictFails[b >> 5] >> (b & 31) & 1) != 0;
        if (c && !table.back[c])
            table.back[c] = uint16_t(b);
    }
}

// Each table is a function-local static: made once, then read for the
// price of one load.
template <size_t I>
const CodePageTable &TableAt()
{
    // If an allocation throws, the static stays uninitialized and the next call builds it again.
    // Threads that arrive during the build wait for it.
    static const CodePageTable table = [] {
        CodePageTable t;
        Build(t, kCodePages[I]);
        return t;
    }();
    return table;
}

template <UINT CodePage>
const CodePageTable &SingleByteTable()
{
    static const CodePageTable table = [] {
        CodePageTable t;
        // Dereferenced unchecked, so SingleBytePageOf has to know every page that CodePageTableOf
        // instantiates this with.
        BuildSingleByte(t, *SingleBytePageOf(CodePage));
        return t;
    }();
    return table;
}

}  // namespace

// Builds only the page asked for. CP_ACP and CP_UTF8 are not resolved here and give null; the
// conversions deal with both before they call.
const CodePageTable *CodePageTableOf(UINT codePage)
{
    // Catches a row added or removed, but not a change of order.
    static_assert(sizeof kCodePages / sizeof kCodePages[0] == 4, "one case per double-byte code page");
    switch (codePage) {
    case 874: return &SingleByteTable<874>();
    case 1250: return &SingleByteTable<1250>();
    case 1251: return &SingleByteTable<1251>();
    case 1252: return &SingleByteTable<1252>();
    case 1253: return &SingleByteTable<1253>();
    case 1254: return &SingleByteTable<1254>();
    case 1255: return &SingleByteTable<1255>();
    case 1256: return &SingleByteTable<1256>();
    case 1257: return &SingleByteTable<1257>();
    case 1258: return &SingleByteTable<1258>();
    case 932: return &TableAt<0>();
    case 936: return &TableAt<1>();
    case 949: return &TableAt<2>();
    case 950: return &TableAt<3>();
    default: return nullptr;
    }
}

const CodePageTable &AnsiTable()
{
    // UTF-8 has no table of its own; as an ANSI code page it has no lead
    // bytes, which is all the callers read of it.
    static const CodePageTable utf8 = [] {
        CodePageTable t;
        t.id = kUtf8CodePage;
        return t;
    }();
    const CodePageTable *table = CodePageTableOf(ProcessCodePage());
    return table ? *table : utf8;
}

namespace {

// Searched in both directions, so each code page and each charset may stand in one row only; of
// two, the first would win.
const struct {
    UINT codePage;
    BYTE charSet;
} kCharsets[] = {
    {1252, ANSI_CHARSET},       {1250, EASTEUROPE_CHARSET}, {1251, RUSSIAN_CHARSET}, {1253, GREEK_CHARSET},
    {1254, TURKISH_CHARSET},    {1255, HEBREW_CHARSET},     {1256, ARABIC_CHARSET},  {1257, BALTIC_CHARSET},
    {1258, VIETNAMESE_CHARSET}, {874, THAI_CHARSET},        {932, SHIFTJIS_CHARSET}, {936, GB2312_CHARSET},
    {949, HANGUL_CHARSET},      {950, CHINESEBIG5_CHARSET},
};

}  // namespace

BYTE CharsetOfCodePage(UINT codePage)
{
    for (const auto &row : kCharsets)
        if (row.codePage == codePage)
            return row.charSet;
    return ANSI_CHARSET;
}

UINT CodePageOfCharset(BYTE charSet)
{
    UINT acp = ProcessCodePage();
    // Decided before the table search, whose ANSI row would give 1252 every time. With process
    // page 936 the result is 936; with 932 or 1251 it is 1252.
    if (charSet == ANSI_CHARSET)
        return acp == 936 || acp == 949 || acp == 950 ? acp : 1252;
    for (const auto &row : kCharsets)
        if (row.charSet == charSet)
            return row.codePage;
    return acp;
}

}  // namespace znvgdi
