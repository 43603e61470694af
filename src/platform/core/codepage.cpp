// codepage.cpp - the process's ANSI code page, its lead bytes, and the
// conversions between it (or UTF-8) and UTF-16.
//
// Each code page becomes a table once, the single-byte ones from their
// generated pages, the double-byte ones from glibc's iconv; after that a
// conversion is plain table lookups and needs no lock.
#include "codepage.h"

#include <iconv.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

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

// A single byte that Windows decodes where glibc does not; a `loose` one
// only without MB_ERR_INVALID_CHARS.
struct ExtraByte {
    unsigned char byte;
    WCHAR character;
    bool loose;
};

// Windows maps the user-defined rows of the double-byte code pages onto
// the Private Use Area, where glibc's converters map nothing: each run
// takes the codes first..last (one row's stretch) to consecutive
// characters from `character`. Measured from Windows' (wine's) tables.
struct UserDefinedRun {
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
    {0xC9A1, 0xC9FE, 0xE000}, {0xFEA1, 0xFEFE, 0xE05E},
};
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
    unsigned char leadRanges[4];  // two inclusive ranges of lead bytes (0, 0: none)
    WCHAR defaultUnicode;
    ExtraByte extras[6];          // ends at the first zero byte
    const UserDefinedRun *userDefined;
    size_t userDefinedCount;
};

template <size_t N>
constexpr size_t CountOf(const UserDefinedRun (&)[N])
{
    return N;
}

const CodePageInfo kCodePages[] = {
    {932, "CP932", {0x81, 0x9F, 0xE0, 0xFC}, 0x30FB,
     {{0x80, 0x80, false}, {0xA0, 0xF8F0, true}, {0xFD, 0xF8F1, true}, {0xFE, 0xF8F2, true}, {0xFF, 0xF8F3, true}},
     nullptr, 0},
    {936, "CP936", {0x81, 0xFE, 0, 0}, '?', {{0xFF, 0xF8F5, true}}, kUserDefined936, CountOf(kUserDefined936)},
    {949, "CP949", {0x81, 0xFE, 0, 0}, '?', {{0x80, 0x80, false}, {0xFF, 0xF8F7, true}}, kUserDefined949,
     CountOf(kUserDefined949)},
    {950, "CP950", {0x81, 0xFE, 0, 0}, '?', {{0xFF, 0xF8F8, true}}, kUserDefined950, CountOf(kUserDefined950)},
};

// Where a character has two codes, the one Windows encodes it as: code
// page 932 prefers IBM's extension rows (FA-FC) to NEC's copy of them (ED,
// EE); otherwise the first code, but for the few of kPreferred950.
bool PrefersLater(UINT codePage, uint16_t current, uint16_t candidate)
{
    return codePage == 932 && (current >> 8 == 0xED || current >> 8 == 0xEE) && candidate >> 8 >= 0xFA;
}

const struct {
    WCHAR character;
    uint16_t code;
} kPreferred950[] = {{0x2550, 0xF9F9}, {0x255E, 0xF9E9}, {0x2561, 0xF9EB},
                     {0x256A, 0xF9EA}, {0x5341, 0xA451}, {0x5345, 0xA4CA}};

// Converts `count` bytes to one UTF-16 unit; 0 when they are not exactly
// one character of the BMP.
WCHAR DecodeOne(iconv_t cd, const unsigned char *bytes, size_t count)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {char(bytes[0]), count > 1 ? char(bytes[1]) : '\0'};
    unsigned char out[8];
    char *inPtr = in;
    char *outPtr = reinterpret_cast<char *>(out);
    size_t inLeft = count, outLeft = sizeof out;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0 ||
        sizeof out - outLeft != 2)
        return 0;
    return WCHAR(out[0] | out[1] << 8);
}

void Build(CodePageTable &table, const CodePageInfo &info)
{
    table.id = info.id;
    table.defaultUnicode = info.defaultUnicode;
    for (int r = 0; r < 4 && info.leadRanges[r]; r += 2)
        for (int b = info.leadRanges[r]; b <= info.leadRanges[r + 1]; ++b)
            table.lead[b] = true;
    table.back.assign(0x10000, 0);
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
    table.back.assign(0x10000, 0);
    for (int b = 1; b < 256; ++b) {
        WCHAR c = page.bytes[b];
        table.single[b] = c;
        table.loose[b] = (page.strictFails[b >> 5] >> (b & 31) & 1) != 0;
        if (c && !table.back[c])
            table.back[c] = uint16_t(b);
    }
}

const char *NonEmpty(const char *value) { return value && *value ? value : nullptr; }

// The locale name whose code page the process takes, as wine takes it: the
// process's own LC_CTYPE once the host has set one; else LC_ALL, installed
// or not; else LC_CTYPE or LANG, but only when that locale is installed.
// Null when none applies (the C locale).
std::string ProcessLocaleName()
{
    const char *current = setlocale(LC_CTYPE, nullptr);
    if (current && std::strcmp(current, "C") != 0 && std::strcmp(current, "POSIX") != 0)
        return current;
    if (const char *all = NonEmpty(std::getenv("LC_ALL")))
        return all;
    const char *ctype = NonEmpty(std::getenv("LC_CTYPE"));
    const char *name = ctype ? ctype : NonEmpty(std::getenv("LANG"));
    if (!name)
        return {};
    locale_t installed = newlocale(LC_CTYPE_MASK, name, locale_t(0));
    if (!installed)
        return {};
    freelocale(installed);
    return name;
}

// Taken once: Windows' ANSI code page does not change while a process runs.
UINT ProcessCodePage()
{
    static const UINT codePage = [] {
        std::string name = ProcessLocaleName();
        return CodePageOfLocale(name.empty() ? nullptr : name.c_str());
    }();
    return codePage;
}

const CodePageTable &AnsiTable() { return *CodePageTableOf(ProcessCodePage()); }

const CodePageTable *TableFor(UINT codePage) { return CodePageTableOf(codePage == CP_ACP ? ProcessCodePage() : codePage); }

// Where converted units go: up to `capacity` of them are stored, all are
// counted, so one pass serves the size query and the conversion.
template <class Unit>
struct Sink {
    Unit *out;
    size_t capacity;
    size_t count = 0;
    void put(Unit unit)
    {
        if (count < capacity)
            out[count] = unit;
        ++count;
    }
};

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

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

// UTF-8 to UTF-16; false at the first ill-formed sequence when `strict`.
bool DecodeUtf8(const unsigned char *s, size_t n, bool strict, Sink<WCHAR> &out)
{
    for (size_t i = 0; i < n;) {
        uint32_t c;
        size_t length = DecodeUtf8Sequence(s + i, n - i, &c);
        bool valid = c != 0xFFFD || (length == 3 && s[i] == 0xEF);
        if (!valid && strict)
            return false;
        if (c >= 0x10000) {
            out.put(WCHAR(0xD800 + ((c - 0x10000) >> 10)));
            out.put(WCHAR(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.put(WCHAR(c));
        }
        i += length;
    }
    return true;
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

void EncodeUtf8(const WCHAR *s, size_t n, Sink<char> &out)
{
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

// The result of a conversion that produced `count` units: the count, or 0
// with ERROR_INSUFFICIENT_BUFFER when they did not fit (what fits is
// written, as on Windows).
// The best-fit code of a character, or 0.
uint16_t BestFitCode(UINT codePage, WCHAR c)
{
    size_t count = 0;
    const BestFit *table = BestFitTable(codePage, &count);
    const BestFit *end = table + count;
    const BestFit *found =
        std::lower_bound(table, end, c, [](const BestFit &entry, WCHAR key) { return entry.character < key; });
    return found != end && found->character == c ? found->code : 0;
}

int Finish(size_t count, int destinationCount)
{
    if (destinationCount && count > size_t(destinationCount)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return int(count);
}

}  // namespace

namespace {

// The generated row of a locale name, or null.
const LocaleCodePage *LocaleRow(const char *localeName)
{
    if (!localeName)
        return nullptr;
    // "language_territory" and the modifier, lower-cased, without the code set.
    std::string base, modifier;
    const char *p = localeName;
    for (; *p && *p != '.' && *p != '@'; ++p)
        base += char(std::tolower((unsigned char)*p));
    const char *at = std::strchr(p, '@');
    if (at)
        for (const char *q = at + 1; *q; ++q)
            modifier += char(std::tolower((unsigned char)*q));
    const LocaleCodePage *end = kLocaleCodePages + kLocaleCodePageCount;
    auto find = [&](const std::string &key) -> const LocaleCodePage * {
        const LocaleCodePage *found = std::lower_bound(
            kLocaleCodePages, end, key,
            [](const LocaleCodePage &row, const std::string &k) { return std::strcmp(row.name, k.c_str()) < 0; });
        return found != end && key == found->name ? found : nullptr;
    };
    // A modifier counts where it names another script (sr_RS@latin); any
    // other is ignored.
    const LocaleCodePage *row = modifier.empty() ? nullptr : find(base + "@" + modifier);
    return row ? row : find(base);
}

const LocaleCodePage *ProcessLocaleRow()
{
    static const LocaleCodePage *const row = [] {
        std::string name = ProcessLocaleName();
        return LocaleRow(name.empty() ? nullptr : name.c_str());
    }();
    return row;
}

}  // namespace

UINT CodePageOfLocale(const char *localeName)
{
    const LocaleCodePage *row = LocaleRow(localeName);
    return row ? row->codePage : 1252;
}

int ScriptNamesOfLocale(const char *localeName)
{
    const LocaleCodePage *row = LocaleRow(localeName);
    return row ? row->scriptNames : 0;
}

const BYTE kScriptNameCharsets[kScriptNameCount] = {
    ANSI_CHARSET,   EASTEUROPE_CHARSET, RUSSIAN_CHARSET,  GREEK_CHARSET, TURKISH_CHARSET,
    HEBREW_CHARSET, ARABIC_CHARSET,     BALTIC_CHARSET,   VIETNAMESE_CHARSET, THAI_CHARSET,
    SHIFTJIS_CHARSET, GB2312_CHARSET,   HANGUL_CHARSET,   CHINESEBIG5_CHARSET, JOHAB_CHARSET,
};

unsigned ProcessLanguageId()
{
    const LocaleCodePage *row = ProcessLocaleRow();
    return row ? row->languageId : 0x0409;
}

const char *LocalScriptName(BYTE charSet)
{
    const LocaleCodePage *row = ProcessLocaleRow();
    if (!row || row->scriptNames <= 0 || size_t(row->scriptNames) >= kScriptNameSetCount)
        return nullptr;
    for (size_t i = 0; i < kScriptNameCount; i++)
        if (kScriptNameCharsets[i] == charSet)
            return kScriptNames[row->scriptNames][i];
    return nullptr;
}

namespace {

// Each table is a function-local static: made once, then read for the
// price of one load.
template <size_t I>
const CodePageTable &TableAt()
{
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
        BuildSingleByte(t, *SingleBytePageOf(CodePage));
        return t;
    }();
    return table;
}

}  // namespace

const CodePageTable *CodePageTableOf(UINT codePage)
{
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

namespace {

const struct {
    UINT codePage;
    BYTE charSet;
} kCharsets[] = {
    {1252, ANSI_CHARSET},      {1250, EASTEUROPE_CHARSET}, {1251, RUSSIAN_CHARSET},  {1253, GREEK_CHARSET},
    {1254, TURKISH_CHARSET},   {1255, HEBREW_CHARSET},     {1256, ARABIC_CHARSET},   {1257, BALTIC_CHARSET},
    {1258, VIETNAMESE_CHARSET}, {874, THAI_CHARSET},       {932, SHIFTJIS_CHARSET},  {936, GB2312_CHARSET},
    {949, HANGUL_CHARSET},     {950, CHINESEBIG5_CHARSET},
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
    if (charSet == ANSI_CHARSET)
        return acp == 936 || acp == 949 || acp == 950 ? acp : 1252;
    for (const auto &row : kCharsets)
        if (row.charSet == charSet)
            return row.codePage;
    return acp;
}

}  // namespace znvgdi

using namespace znvgdi;

extern "C" {

// The code page and its table are made on first use and may find no
// memory then (they are tried again at the next call). Calls without a
// failure value of their own then take every byte as one character.
UINT WINAPI GetACP(void)
try {
    return ProcessCodePage();
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 1252;
}

BOOL WINAPI IsDBCSLeadByte(BYTE byte)
try {
    return AnsiTable().lead[byte] ? TRUE : FALSE;
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

// A lead byte and its trail step as one; a lead byte before the
// terminator steps alone, so a walk never passes the end.
unsigned char *_mbsinc(const unsigned char *position)
try {
    if (!position)
        return nullptr;
    const bool *lead = AnsiTable().lead;
    return const_cast<unsigned char *>(position + (lead[*position] && position[1] ? 2 : 1));
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return const_cast<unsigned char *>(position + 1);
}

// Counts whole characters: a lead byte right before the terminator is
// not one.
size_t _mbslen(const unsigned char *string)
try {
    if (!string)
        return 0;
    const bool *lead = AnsiTable().lead;
    size_t count = 0;
    for (const unsigned char *p = string; *p; ++p, ++count) {
        if (lead[*p] && !*++p)
            break;
    }
    return count;
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return std::strlen(reinterpret_cast<const char *>(string));
}

char *_strrev(char *string)
{
    if (!string)
        return nullptr;
    size_t n = std::strlen(string);
    for (size_t i = 0; i < n / 2; ++i) {
        char c = string[i];
        string[i] = string[n - 1 - i];
        string[n - 1 - i] = c;
    }
    return string;
}

// Lowers ASCII letters only, as the C locale does.
char *_strlwr(char *string)
{
    if (!string)
        return nullptr;
    for (char *p = string; *p; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = char(*p - 'A' + 'a');
    return string;
}

// The checks both conversions share: buffers that make sense and a known
// code page. On success *table is that page's table, or null for UTF-8.
static bool CheckConversion(UINT codePage, const void *source, int sourceCount, const void *destination,
                     int destinationCount, const CodePageTable **table)
{
    if (!source || sourceCount == 0 || destinationCount < 0 || (!destination && destinationCount) ||
        (destination && destinationCount && source == destination)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    *table = codePage == CP_UTF8 ? nullptr : TableFor(codePage);
    if (codePage != CP_UTF8 && !*table) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceCount, LPWSTR destination,
                               int destinationCount)
try {
    const CodePageTable *table = nullptr;
    if (!CheckConversion(codePage, source, sourceCount, destination, destinationCount, &table))
        return 0;
    if (flags & ~kMbFlags) {
        SetLastError(kErrorInvalidFlags);
        return 0;
    }
    size_t n = sourceCount < 0 ? std::strlen(source) + 1 : size_t(sourceCount);
    const unsigned char *s = reinterpret_cast<const unsigned char *>(source);
    bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
    Sink<WCHAR> out{destination, size_t(destinationCount)};
    bool ok = table ? DecodeTable(*table, s, n, strict, out) : DecodeUtf8(s, n, strict, out);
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
    if (!CheckConversion(codePage, source, sourceCount, destination, destinationCount, &table))
        return 0;
    // For UTF-8 a default character and its flag are ignored, as in wine.
    if (flags & ~kWcFlags) {
        SetLastError(kErrorInvalidFlags);
        return 0;
    }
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
    }
    return Finish(out.count, destinationCount);
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

}  // extern "C"
