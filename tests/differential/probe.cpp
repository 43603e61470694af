// Differential probe: asks the platform's font calls a fixed table of
// questions and prints one line per case, so that the Linux platform library
// and Windows (under wine) can be compared field by field on the same fonts.
//
// Line format: category TAB key TAB name=value name=value ...
// Only calls of the Windows API subset that the platform library provides.
//
// Usage: probe OUTPUT [--bitmaps] [--quick] [--cjk]
//   --bitmaps  also prints every glyph bitmap in hex (for pixel diffs)
//   --quick    a small table (a few heights and characters), for smoke runs
//   --cjk      the CJK font set in the process's ANSI code page: its
//              conversions, and fonts asked for with text of that code page
#ifdef _WIN32
#include <windows.h>
#include <mbstring.h>
#else
#include <znvgdi.h>
#endif

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

FILE *out;
bool printBitmaps;
bool quick;
bool cjk;

struct Fields {
    std::string text;
    Fields &add(const char *name, long long value)
    {
        char buffer[96];
        snprintf(buffer, sizeof buffer, "%s%s=%lld", text.empty() ? "" : " ", name, value);
        text += buffer;
        return *this;
    }
    Fields &addHex(const char *name, unsigned long long value)
    {
        char buffer[96];
        snprintf(buffer, sizeof buffer, "%s%s=%016llx", text.empty() ? "" : " ", name, value);
        text += buffer;
        return *this;
    }
    // Strings are quoted; spaces inside stay, the compare script splits on
    // ' name=' boundaries outside quotes.
    Fields &addStr(const char *name, const char *value)
    {
        text += text.empty() ? "" : " ";
        text += name;
        text += "=\"";
        for (const char *p = value; *p; ++p) {
            unsigned char c = static_cast<unsigned char>(*p);
            if (c < 32 || c >= 127 || c == '"' || c == '\\') {
                char buffer[8];
                snprintf(buffer, sizeof buffer, "\\x%02x", c);
                text += buffer;
            } else {
                text += static_cast<char>(c);
            }
        }
        text += "\"";
        return *this;
    }
};

void Line(const char *category, const std::string &key, const Fields &fields)
{
    fprintf(out, "%s\t%s\t%s\n", category, key.c_str(), fields.text.c_str());
}

std::string Bounded(const BYTE *text, size_t size)
{
    return std::string(reinterpret_cast<const char *>(text), strnlen(reinterpret_cast<const char *>(text), size));
}

void AddLogFont(Fields &f, const LOGFONTA &lf)
{
    f.add("lfHeight", lf.lfHeight)
        .add("lfWidth", lf.lfWidth)
        .add("lfEscapement", lf.lfEscapement)
        .add("lfOrientation", lf.lfOrientation)
        .add("lfWeight", lf.lfWeight)
        .add("lfItalic", lf.lfItalic)
        .add("lfUnderline", lf.lfUnderline)
        .add("lfStrikeOut", lf.lfStrikeOut)
        .add("lfCharSet", lf.lfCharSet)
        .add("lfOutPrecision", lf.lfOutPrecision)
        .add("lfClipPrecision", lf.lfClipPrecision)
        .add("lfQuality", lf.lfQuality)
        .add("lfPitchAndFamily", lf.lfPitchAndFamily)
        .addStr("lfFaceName", Bounded(reinterpret_cast<const BYTE *>(lf.lfFaceName), LF_FACESIZE).c_str());
}

void AddTextMetric(Fields &f, const TEXTMETRICA &tm)
{
    f.add("tmHeight", tm.tmHeight)
        .add("tmAscent", tm.tmAscent)
        .add("tmDescent", tm.tmDescent)
        .add("tmInternalLeading", tm.tmInternalLeading)
        .add("tmExternalLeading", tm.tmExternalLeading)
        .add("tmAveCharWidth", tm.tmAveCharWidth)
        .add("tmMaxCharWidth", tm.tmMaxCharWidth)
        .add("tmWeight", tm.tmWeight)
        .add("tmOverhang", tm.tmOverhang)
        .add("tmDigitizedAspectX", tm.tmDigitizedAspectX)
        .add("tmDigitizedAspectY", tm.tmDigitizedAspectY)
        .add("tmFirstChar", tm.tmFirstChar)
        .add("tmLastChar", tm.tmLastChar)
        .add("tmDefaultChar", tm.tmDefaultChar)
        .add("tmBreakChar", tm.tmBreakChar)
        .add("tmItalic", tm.tmItalic)
        .add("tmUnderlined", tm.tmUnderlined)
        .add("tmStruckOut", tm.tmStruckOut)
        .add("tmPitchAndFamily", tm.tmPitchAndFamily)
        .add("tmCharSet", tm.tmCharSet);
}

// Enumeration entries are keyed by what names them; a repeated key gets a
// counter, and the order of keys is one more case of its own.
struct EnumRun {
    const char *category;
    std::map<std::string, int> seen;
    std::string order;
    std::vector<std::string> faces;  // each face name once, in order
};

std::string UniqueKey(EnumRun &run, const std::string &base)
{
    int n = run.seen[base]++;
    std::string key = base;
    if (n)
        key += "#" + std::to_string(n);
    run.order += run.order.empty() ? "" : ";";
    run.order += key;
    return key;
}

int CALLBACK FamilyProc(const LOGFONTA *logFont, const TEXTMETRICA *metrics, DWORD fontType, LPARAM lParam)
{
    EnumRun &run = *reinterpret_cast<EnumRun *>(lParam);
    const ENUMLOGFONTEXA &elf = *reinterpret_cast<const ENUMLOGFONTEXA *>(logFont);
    const NEWTEXTMETRICEXA &ntm = *reinterpret_cast<const NEWTEXTMETRICEXA *>(metrics);
    std::string face = Bounded(reinterpret_cast<const BYTE *>(elf.elfLogFont.lfFaceName), LF_FACESIZE);
    if (std::find(run.faces.begin(), run.faces.end(), face) == run.faces.end())
        run.faces.push_back(face);
    std::string key = UniqueKey(run, face + "|" + Bounded(elf.elfStyle, LF_FACESIZE) + "|" +
                                         Bounded(elf.elfScript, LF_FACESIZE));
    Fields f;
    f.add("FontType", fontType);
    AddLogFont(f, elf.elfLogFont);
    f.addStr("elfFullName", Bounded(elf.elfFullName, LF_FULLFACESIZE).c_str())
        .addStr("elfStyle", Bounded(elf.elfStyle, LF_FACESIZE).c_str())
        .addStr("elfScript", Bounded(elf.elfScript, LF_FACESIZE).c_str());
    // The leading TEXTMETRICA-shaped part of NEWTEXTMETRICA.
    AddTextMetric(f, *reinterpret_cast<const TEXTMETRICA *>(&ntm.ntmTm));
    f.addHex("ntmFlags", ntm.ntmTm.ntmFlags)
        .add("ntmSizeEM", ntm.ntmTm.ntmSizeEM)
        .add("ntmCellHeight", ntm.ntmTm.ntmCellHeight)
        .add("ntmAvgWidth", ntm.ntmTm.ntmAvgWidth);
    f.addHex("fsCsb0", ntm.ntmFontSig.fsCsb[0]).addHex("fsCsb1", ntm.ntmFontSig.fsCsb[1]);
    for (int i = 0; i < 4; ++i) {
        char name[16];
        snprintf(name, sizeof name, "fsUsb%d", i);
        f.addHex(name, ntm.ntmFontSig.fsUsb[i]);
    }
    Line(run.category, key, f);
    return 1;
}

int CALLBACK FontsProc(const LOGFONTA *logFont, const TEXTMETRICA *metrics, DWORD fontType, LPARAM lParam)
{
    EnumRun &run = *reinterpret_cast<EnumRun *>(lParam);
    std::string face = Bounded(reinterpret_cast<const BYTE *>(logFont->lfFaceName), LF_FACESIZE);
    std::string key = UniqueKey(run, face + "|w" + std::to_string(logFont->lfWeight) + "|i" +
                                         std::to_string(logFont->lfItalic) + "|c" + std::to_string(logFont->lfCharSet));
    Fields f;
    f.add("FontType", fontType);
    AddLogFont(f, *logFont);
    AddTextMetric(f, *metrics);
    Line(run.category, key, f);
    return 1;
}

// `everyFamily`: each family that the whole list names is asked for by
// name too, after `faces`.
void ProbeEnumeration(HDC dc, const std::vector<const char *> &faces, bool everyFamily = false)
{
    std::vector<std::string> asked(faces.begin(), faces.end());
    {
        EnumRun run{"enum_families_all", {}, {}, {}};
        LOGFONTA lf;
        memset(&lf, 0, sizeof lf);
        lf.lfCharSet = DEFAULT_CHARSET;
        int result = EnumFontFamiliesExA(dc, &lf, FamilyProc, reinterpret_cast<LPARAM>(&run), 0);
        Line("enum_order", "families_all", Fields().add("result", result).addStr("keys", run.order.c_str()));
        for (const std::string &face : run.faces)
            if (everyFamily && std::find(asked.begin(), asked.end(), face) == asked.end())
                asked.push_back(face);
    }
    for (const std::string &name : asked) {
        const char *face = name.c_str();
        EnumRun run{"enum_families_face", {}, {}, {}};
        LOGFONTA lf;
        memset(&lf, 0, sizeof lf);
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpyA(lf.lfFaceName, face);
        int result = EnumFontFamiliesExA(dc, &lf, FamilyProc, reinterpret_cast<LPARAM>(&run), 0);
        Line("enum_order", std::string("families_face|") + face,
             Fields().add("result", result).addStr("keys", run.order.c_str()));
    }
    {
        EnumRun run{"enum_fonts_all", {}, {}, {}};
        int result = EnumFontsA(dc, nullptr, FontsProc, reinterpret_cast<LPARAM>(&run));
        Line("enum_order", "fonts_all", Fields().add("result", result).addStr("keys", run.order.c_str()));
    }
    for (const std::string &name : asked) {
        const char *face = name.c_str();
        EnumRun run{"enum_fonts_face", {}, {}, {}};
        int result = EnumFontsA(dc, face, FontsProc, reinterpret_cast<LPARAM>(&run));
        Line("enum_order", std::string("fonts_face|") + face,
             Fields().add("result", result).addStr("keys", run.order.c_str()));
    }
}

struct Style {
    int weight;
    int italic;
    int escapement;  // tenths of a degree, also passed as the orientation
    int width = 0;
    int underline = 0;
    int strikeOut = 0;
    int charSet = DEFAULT_CHARSET;
};

std::string FontKey(const char *face, int height, const Style &s)
{
    std::string key = std::string(face) + "|h" + std::to_string(height) + "|w" + std::to_string(s.weight) + "|i" +
                      std::to_string(s.italic);
    if (s.escapement)
        key += "|e" + std::to_string(s.escapement);
    if (s.width)
        key += "|x" + std::to_string(s.width);
    if (s.underline || s.strikeOut)
        key += "|u" + std::to_string(s.underline) + "s" + std::to_string(s.strikeOut);
    if (s.charSet != DEFAULT_CHARSET)
        key += "|cs" + std::to_string(s.charSet);
    return key;
}

HFONT MakeFont(const char *face, int height, const Style &s)
{
    return CreateFontA(height, s.width, s.escapement, s.escapement, s.weight, s.italic, s.underline, s.strikeOut,
                       BYTE(s.charSet), 0, 0, 0, 0, face);
}

FIXED ToFixed(double v)
{
    int32_t raw = static_cast<int32_t>(v * 65536.0);
    FIXED f;
    f.fract = static_cast<WORD>(raw & 0xFFFF);
    f.value = static_cast<SHORT>(raw >> 16);
    return f;
}

struct Matrix {
    const char *name;
    MAT2 mat;
};

std::vector<Matrix> Matrices()
{
    std::vector<Matrix> list;
    const int degrees[] = {0, 30, 45, 90, 180, 270};
    static char names[6][8];
    for (int i = 0; i < 6; ++i) {
        double a = degrees[i] * 3.14159265359 / 180.0;
        Matrix m;
        snprintf(names[i], sizeof names[i], "r%d", degrees[i]);
        m.name = names[i];
        m.mat.eM11 = ToFixed(cos(a));
        m.mat.eM12 = ToFixed(sin(a));
        m.mat.eM21 = ToFixed(-sin(a));
        m.mat.eM22 = ToFixed(cos(a));
        list.push_back(m);
    }
    Matrix mirror;
    mirror.name = "mirror";
    mirror.mat.eM11 = ToFixed(-1.0);
    mirror.mat.eM12 = ToFixed(0.0);
    mirror.mat.eM21 = ToFixed(0.0);
    mirror.mat.eM22 = ToFixed(1.0);
    list.push_back(mirror);
    return list;
}

// FNV-1a over the ink bits only: padding bits past the black box may differ.
// `format` GGO_BITMAP asks for a character, GGO_BITMAP | GGO_GLYPH_INDEX
// for a glyph index (a call the library never makes, but hosts do).
void ProbeGlyph(HDC dc, const std::string &fontKey, unsigned code, const Matrix &m, UINT format = GGO_BITMAP)
{
    const bool byIndex = (format & GGO_GLYPH_INDEX) != 0;
    char keyTail[48];
    snprintf(keyTail, sizeof keyTail, "|%s%u|%s", byIndex ? "g" : "c", code, m.name);
    std::string key = fontKey + keyTail;

    GLYPHMETRICS gm;
    memset(&gm, 0, sizeof gm);
    DWORD size = GetGlyphOutlineA(dc, code, format, &gm, 0, nullptr, &m.mat);
    Fields metrics;
    metrics.add("size", size == GDI_ERROR ? -1LL : static_cast<long long>(size));
    metrics.add("bbX", gm.gmBlackBoxX)
        .add("bbY", gm.gmBlackBoxY)
        .add("originX", gm.gmptGlyphOrigin.x)
        .add("originY", gm.gmptGlyphOrigin.y)
        .add("incX", gm.gmCellIncX)
        .add("incY", gm.gmCellIncY);
    if (code > 0xFF && !byIndex) {
        // Whether a two-byte code came out as the glyph of its low byte.
        GLYPHMETRICS low;
        memset(&low, 0, sizeof low);
        DWORD lowSize = GetGlyphOutlineA(dc, code & 0xFF, GGO_BITMAP, &low, 0, nullptr, &m.mat);
        metrics.add("lowSame", lowSize == size && memcmp(&low, &gm, sizeof gm) == 0 ? 1 : 0);
    }
    Line("glyph_metrics", key, metrics);

    Fields bitmap;
    if (size == GDI_ERROR || size == 0) {
        bitmap.addStr("fetch", "none");
        Line("glyph_bitmap", key, bitmap);
        return;
    }
    std::vector<BYTE> buffer(size, 0xA5);
    GLYPHMETRICS gm2;
    memset(&gm2, 0, sizeof gm2);
    DWORD got = GetGlyphOutlineA(dc, code, format, &gm2, size, buffer.data(), &m.mat);
    bitmap.add("fetch", got == GDI_ERROR ? -1LL : static_cast<long long>(got));
    bitmap.add("sameMetrics", memcmp(&gm, &gm2, sizeof gm) == 0 ? 1 : 0);
    size_t pitch = ((gm.gmBlackBoxX + 31) >> 5) * 4;
    uint64_t hash = 1469598103934665603ull;
    long long ink = 0;
    // Padding bytes of a row still holding the fill: wine leaves them
    // unwritten for glyphs of an embedded strike, and hosts that reuse a
    // buffer draw what was left there.
    long long keptPadding = 0;
    std::string hex;
    if (pitch * gm.gmBlackBoxY <= size) {
        for (UINT row = 0; row < gm.gmBlackBoxY; ++row) {
            for (size_t b = 0; b < pitch; ++b) {
                unsigned bitsLeft = gm.gmBlackBoxX > b * 8 ? gm.gmBlackBoxX - b * 8 : 0;
                BYTE mask = bitsLeft >= 8 ? 0xFF : static_cast<BYTE>(0xFF << (8 - bitsLeft));
                if (b * 8 >= gm.gmBlackBoxX && buffer[row * pitch + b] == 0xA5)
                    ++keptPadding;
                BYTE v = buffer[row * pitch + b] & mask;
                hash = (hash ^ v) * 1099511628211ull;
                for (BYTE t = v; t; t &= t - 1)
                    ++ink;
                if (printBitmaps && b * 8 < gm.gmBlackBoxX) {
                    char h[4];
                    snprintf(h, sizeof h, "%02x", v);
                    hex += h;
                }
            }
            if (printBitmaps)
                hex += row + 1 < gm.gmBlackBoxY ? "/" : "";
        }
        bitmap.addHex("hash", hash).add("ink", ink).add("keptPadding", keptPadding);
        if (printBitmaps)
            bitmap.addStr("rows", hex.c_str());
    } else {
        bitmap.add("short", 1);
    }
    Line("glyph_bitmap", key, bitmap);
}

const char *const kExtentStrings[] = {
    "A",
    "Hello, World!",
    "The quick brown fox jumps over the lazy dog",
    "iiiiWWWW",
    "  spaced  ",
    "\xC4\xD6\xDC\xE4\xF6\xFC\xDF \x80 \xA9",
    "0123456789",
    "",
    "tab\there",
    "\x81\x8D",
};

std::string HexOf(const std::string &bytes)
{
    std::string out;
    char h[4];
    for (unsigned char c : bytes) {
        snprintf(h, sizeof h, "%02x", c);
        out += h;
    }
    return out;
}

// Strings in the ANSI code page, measured in --cjk runs.
std::vector<std::string> ansiExtents;

struct CodeRange {
    unsigned first, last;
};

// GetCharWidthA and GetCharWidth32A over ranges: within one lead byte,
// across two, from single bytes into two, past 0xFFFF, backwards. Each
// case says what was written (the slots that lost their fill) and the last
// error, which a refusal may leave as it was.
void ProbeWidthRanges(HDC dc, const std::string &key)
{
    static const CodeRange ranges[] = {{0x20, 0x7E},       {0x7F, 0x81},     {0xFF, 0x100},    {0x100, 0x100},
                                       {0x4141, 0x4143},   {0x8100, 0x8103}, {0x813E, 0x8142}, {0x81FC, 0x81FF},
                                       {0x81FE, 0x8241},   {0x82A0, 0x82A0}, {0x82A0, 0x82A3}, {0xA1A1, 0xA1A3},
                                       {0xB0A1, 0xB0A3},   {0xFEFE, 0xFEFF}, {0xFFFF, 0xFFFF}, {0xFFFF, 0x10000},
                                       {0x10000, 0x10000}, {0x42, 0x41},     {0x8241, 0x8141}};
    static INT widths[1024];
    for (int wide32 = 0; wide32 < 2; ++wide32)
        for (const CodeRange &r : ranges) {
            for (INT &w : widths)
                w = -12345;
            SetLastError(0xDEAD);
            BOOL ok = wide32 ? GetCharWidth32A(dc, r.first, r.last, widths)
                             : GetCharWidthA(dc, r.first, r.last, widths);
            DWORD error = GetLastError();
            int written = 0;
            for (int i = 0; i < 1024; ++i)
                if (widths[i] != -12345)
                    written = i + 1;
            std::string list;
            for (int i = 0; i < written; ++i)
                list += (i ? "," : "") + std::to_string(widths[i]);
            char tail[48];
            snprintf(tail, sizeof tail, "|%s|%x-%x", wide32 ? "32A" : "A", r.first, r.last);
            Line("width_ranges", key + tail,
                 Fields().add("ok", ok ? 1 : 0).add("error", error).add("written", written).addStr("w", list.c_str()));
        }
}

// Codes above one byte: each lead byte of the double-byte code pages with
// trail bytes that some of them take and others refuse, and high bytes
// that lead in none of them.
std::vector<unsigned> HighCodes()
{
    std::vector<unsigned> codes;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
        for (unsigned trail : {0x40u, 0xA1u, 0xFEu})
            codes.push_back(lead << 8 | trail);
    for (unsigned high : {0x01u, 0x20u, 0x41u, 0x7Fu, 0x80u, 0xFFu})
        for (unsigned low : {0x41u, 0xA0u, 0xE9u})
            codes.push_back(high << 8 | low);
    // Past 0xFFFF: bits above the high byte.
    codes.push_back(0x10041);
    codes.push_back(0x182A0);
    return codes;
}

// `measure` false leaves out the extents and widths; `ranges` adds the
// width ranges.
void ProbeFont(HDC dc, const char *face, int height, const Style &style, const std::vector<unsigned> &codes,
               const std::vector<Matrix> &matrices, bool measure = true, bool ranges = false)
{
    std::string key = FontKey(face, height, style);
    HFONT font = MakeFont(face, height, style);
    if (!font) {
        Line("font", key, Fields().add("created", 0));
        return;
    }
    HGDIOBJ old = SelectObject(dc, font);

    {
        LOGFONTA lf;
        memset(&lf, 0, sizeof lf);
        int n = GetObjectA(font, sizeof lf, &lf);
        Fields f;
        f.add("result", n);
        AddLogFont(f, lf);
        Line("getobject", key, f);
    }
    {
        TEXTMETRICA tm;
        memset(&tm, 0, sizeof tm);
        BOOL ok = GetTextMetricsA(dc, &tm);
        char faceName[64] = "";
        GetTextFaceA(dc, sizeof faceName, faceName);
        Fields f;
        f.add("ok", ok ? 1 : 0).addStr("face", faceName);
        AddTextMetric(f, tm);
        Line("textmetrics", key, f);
    }
    for (size_t i = 0; measure && i < sizeof kExtentStrings / sizeof *kExtentStrings; ++i) {
        SIZE sz = {0, 0};
        const char *s = kExtentStrings[i];
        BOOL ok = GetTextExtentPointA(dc, s, static_cast<int>(strlen(s)), &sz);
        Line("extent", key + "|s" + std::to_string(i),
             Fields().add("ok", ok ? 1 : 0).add("cx", sz.cx).add("cy", sz.cy));
    }
    if (measure) {
        Fields f;
        for (unsigned c = 32; c <= 255; ++c) {
            INT w = -12345;
            BOOL ok = GetCharWidthA(dc, c, c, &w);
            char name[16];
            snprintf(name, sizeof name, "w%u", c);
            f.add(name, ok ? w : -99999);
        }
        Line("widths", key, f);
    }
    // Two-byte codes, one case each; a second slot shows whether the call
    // wrote past the one width it was asked for.
    for (unsigned code : codes) {
        if (code <= 0xFF || !measure)
            continue;
        INT w[2] = {-12345, -12345};
        BOOL ok = GetCharWidthA(dc, code, code, w);
        Line("widths", key + "|c" + std::to_string(code),
             Fields().add("ok", ok ? 1 : 0).add("w", ok ? w[0] : -99999).add("spill", w[1]));
    }
    for (const std::string &s : ansiExtents) {
        if (!measure)
            break;
        SIZE sz = {0, 0};
        BOOL ok = GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), &sz);
        Line("extent", key + "|a" + HexOf(s), Fields().add("ok", ok ? 1 : 0).add("cx", sz.cx).add("cy", sz.cy));
    }
    if (ranges)
        ProbeWidthRanges(dc, key);
    for (const Matrix &m : matrices)
        for (unsigned code : codes)
            ProbeGlyph(dc, key, code, m);
    // Glyph indices after the characters, some equal to character codes
    // already asked for: an index must never be served a character's glyph.
    const unsigned indices[] = {0, 3, 36, 68, 100, 65535};
    for (const Matrix &m : matrices)
        for (unsigned index : indices)
            if (measure && codes.size() > 4)
                ProbeGlyph(dc, key, index, m, GGO_BITMAP | GGO_GLYPH_INDEX);

    SelectObject(dc, old);
    DeleteObject(font);
}

// How a request for a face that the set lacks, or names loosely, is mapped.
void ProbeFaceMapping(HDC dc)
{
    const std::vector<const char *> latin = {"Arial",  "Times New Roman", "Courier New",  "No Such Face",
                                             "",       "dejavu sans",     "DEJAVU SERIF", "Liberation",
                                             "Sans",   "Serif",           "Monospace",    "Symbol",
                                             "Tahoma", "MS Sans Serif",   "@Arial"};
    // The second name is IPA Gothic's Japanese one in Shift-JIS.
    const std::vector<const char *> eastAsian = {
        "Arial", "NoSuchFont", "", "MS Gothic", "SimSun", "Batang", "PMingLiU", "@IPAGothic",
        "IPA\x83\x53\x83\x56\x83\x62\x83\x4e", "Liberation Sans", "@Liberation Sans", "@NoSuchFont", "@ipagothic",
        "@NanumGothicBold", "@",
        // Known names in other letter case, English and localised (VL
        // Gothic's Japanese name in Shift-JIS), full names.
        "iPaGoThIc", "wenquanyi micro hei", "VL GOTHIC",
        "vl \x83S\x83V\x83"
        "b\x83N",
        "nanumgothicbold", "NANUMSQUARE BOLD", "ipapgothic", "Vl PGothic Regular"};
    for (const char *face : cjk ? eastAsian : latin) {
        HFONT font = CreateFontA(-16, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
        Fields f;
        f.add("created", font ? 1 : 0);
        if (font) {
            HGDIOBJ old = SelectObject(dc, font);
            char faceName[64] = "";
            GetTextFaceA(dc, sizeof faceName, faceName);
            TEXTMETRICA tm;
            memset(&tm, 0, sizeof tm);
            GetTextMetricsA(dc, &tm);
            f.addStr("face", faceName).add("tmHeight", tm.tmHeight).add("tmAveCharWidth", tm.tmAveCharWidth);
            SelectObject(dc, old);
            DeleteObject(font);
        }
        Line("facemap", std::string("\"") + face + "\"", f);
    }
    // A face that is not there, by pitch and family: the fallback goes by
    // them (fixed pitch alone picks a monospaced face). Counted with the
    // text metrics, which must agree.
    const char *unknown = cjk ? "NoSuchFont" : "No Such Face";
    const BYTE pitches[] = {FIXED_PITCH | FF_DONTCARE,
                            VARIABLE_PITCH | FF_DONTCARE,
                            FF_ROMAN,
                            FF_MODERN,
                            FF_SWISS,
                            FF_SCRIPT,
                            FF_DECORATIVE,
                            FIXED_PITCH | FF_ROMAN,
                            VARIABLE_PITCH | FF_MODERN};
    for (BYTE pitch : pitches) {
        HFONT font = CreateFontA(-16, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, pitch, unknown);
        Fields f;
        f.add("created", font ? 1 : 0);
        if (font) {
            HGDIOBJ old = SelectObject(dc, font);
            char faceName[64] = "";
            GetTextFaceA(dc, sizeof faceName, faceName);
            TEXTMETRICA tm;
            memset(&tm, 0, sizeof tm);
            GetTextMetricsA(dc, &tm);
            f.addStr("face", faceName)
                .add("tmPitchAndFamily", tm.tmPitchAndFamily)
                .add("tmAveCharWidth", tm.tmAveCharWidth);
            SelectObject(dc, old);
            DeleteObject(font);
        }
        Line("textmetrics", std::string("fallback|") + unknown + "|p" + std::to_string(pitch), f);
    }
}

uint64_t Fnv(uint64_t hash, const void *data, size_t size)
{
    const BYTE *p = static_cast<const BYTE *>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

// The ANSI code page's conversions: each byte alone, a hash per lead byte
// over its pairs, a hash per block of 256 characters over their encodings.
void ProbeCodePage()
{
    for (unsigned b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        WCHAR loose = 0, strict = 0;
        int n = MultiByteToWideChar(CP_ACP, 0, &in, 1, &loose, 1);
        int m = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &in, 1, &strict, 1);
        char key[16];
        snprintf(key, sizeof key, "byte|%02x", b);
        Line("codepage", key,
             Fields()
                 .add("lead", IsDBCSLeadByte(static_cast<BYTE>(b)) ? 1 : 0)
                 .add("n", n)
                 .add("loose", loose)
                 .add("m", m)
                 .add("strict", strict));
        if (!IsDBCSLeadByte(static_cast<BYTE>(b)))
            continue;
        uint64_t hash = 1469598103934665603ull;
        for (unsigned t = 0; t < 256; ++t) {
            char pair[2] = {in, static_cast<char>(t)};
            WCHAR w[2] = {0, 0};
            int results[2] = {MultiByteToWideChar(CP_ACP, 0, pair, 2, w, 2), 0};
            hash = Fnv(Fnv(hash, results, sizeof results[0]), w, sizeof w);
            w[0] = w[1] = 0;
            results[1] = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, pair, 2, w, 2);
            hash = Fnv(Fnv(hash, results + 1, sizeof results[1]), w, sizeof w);
        }
        snprintf(key, sizeof key, "pairs|%02x", b);
        Line("codepage", key, Fields().addHex("hash", hash));
    }
    for (unsigned block = 0; block < 256; ++block) {
        uint64_t hash = 1469598103934665603ull;
        for (unsigned low = 0; low < 256; ++low) {
            WCHAR c = static_cast<WCHAR>(block << 8 | low);
            for (DWORD flags : {DWORD(0), DWORD(WC_NO_BEST_FIT_CHARS)}) {
                char bytes[4] = {0, 0, 0, 0};
                BOOL used = 7;
                int n = WideCharToMultiByte(CP_ACP, flags, &c, 1, bytes, sizeof bytes, nullptr, &used);
                hash = Fnv(Fnv(Fnv(hash, &n, sizeof n), bytes, sizeof bytes), &used, sizeof used);
            }
        }
        char key[16];
        snprintf(key, sizeof key, "encode|%02x", block);
        Line("codepage", key, Fields().addHex("hash", hash));
    }
}

// Text of many scripts in the ANSI code page (best fit where it lacks a
// character), and the codes of single characters that it holds.
void CjkSamples(std::vector<unsigned> &codes)
{
    const char16_t *const texts[] = {
        u"Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105",  // Polish
        u"\u0421\u044a\u0435\u0448\u044c \u0436\u0435",      // Russian
        u"\u0393\u03b1\u03b6\u03ad\u03b5\u03c2",             // Greek
        u"\u3042\u3044\u6f22\u5b57\u30a2 \uff21",            // Japanese
        u"\u4e2d\u6587\u570b\u5df4",                         // Chinese
        u"\ud55c\uad6d\uc5b4 \uac00",                        // Korean
        // Turned or not in vertical fonts, with and without vertical forms.
        u"\u3001\u3002\u300c\u30fc\u3041\uff01\u00a7\u00b1\u2015",
    };
    for (const char16_t *utf16 : texts) {
        const WCHAR *text = reinterpret_cast<const WCHAR *>(utf16);
        char bytes[64];
        int n = WideCharToMultiByte(CP_ACP, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
        if (n > 1)
            ansiExtents.push_back(std::string(bytes, n - 1));
        for (const WCHAR *c = text; *c; ++c) {
            BOOL used = FALSE;
            char one[4];
            int m = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, c, 1, one, sizeof one, nullptr, &used);
            if (m > 1 && GetACP() == CP_UTF8)
                continue;  // a UTF-8 sequence, not a two-byte code
            unsigned code = m == 2 ? (unsigned char)one[0] << 8 | (unsigned char)one[1] : (unsigned char)one[0];
            if (!used && m > 0 && code > 0x7F && std::find(codes.begin(), codes.end(), code) == codes.end())
                codes.push_back(code);
        }
    }
    // Two-byte codes of Shift-JIS whatever the code page: in others their
    // first byte may be no lead byte. A lone lead byte at the end.
    ansiExtents.push_back("\x82\xA0\x82\xA2\x8A\xBF\x8E\x9A");
    ansiExtents.push_back("a\x82");
    for (unsigned code : {0x82A0u, 0x8140u, 0xA140u, 0x8141u})
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
}

// The wide calls on characters of many scripts, characters the font
// lacks, U+FFFD, the halves of a surrogate pair alone and together, and
// codes beyond 16 bits.
void ProbeWide(HDC dc, const char *face, int height, const Style &style, const std::vector<Matrix> &matrices)
{
    std::string key = FontKey(face, height, style);
    HFONT font = MakeFont(face, height, style);
    if (!font)
        return;
    HGDIOBJ old = SelectObject(dc, font);
    const unsigned codes[] = {0x0041, 0x0067,  0x017C,  0x0142,  0x0416,  0x044C,   0x3042,    0x65E5, 0x672C,
                              0xAC00, 0xFFFD,  0xD83D,  0xDE00,  0xDBFF,  0xFFFF,   0x0000,    0x000A, 0x0378,
                              0xE000, 0x10041, 0x1F600, 0x1D400, 0x20000, 0x110000, 0x80000041};
    for (unsigned code : codes) {
        INT w[2] = {-12345, -12345};
        BOOL ok = GetCharWidth32W(dc, code, code, w);
        Line("wide_widths", key + "|c" + std::to_string(code),
             Fields().add("ok", ok ? 1 : 0).add("w", ok ? w[0] : -99999).add("spill", w[1]));
        for (const Matrix &m : matrices) {
            GLYPHMETRICS gm;
            memset(&gm, 0, sizeof gm);
            DWORD size = GetGlyphOutlineW(dc, code, GGO_BITMAP, &gm, 0, nullptr, &m.mat);
            Fields f;
            f.add("size", size == GDI_ERROR ? -1LL : static_cast<long long>(size))
                .add("bbX", gm.gmBlackBoxX)
                .add("bbY", gm.gmBlackBoxY)
                .add("originX", gm.gmptGlyphOrigin.x)
                .add("originY", gm.gmptGlyphOrigin.y)
                .add("incX", gm.gmCellIncX)
                .add("incY", gm.gmCellIncY);
            uint64_t hash = 1469598103934665603ull;
            if (size != GDI_ERROR && size > 0 && size < (1u << 24)) {
                std::vector<BYTE> bits(size, 0);
                DWORD got = GetGlyphOutlineW(dc, code, GGO_BITMAP, &gm, size, bits.data(), &m.mat);
                size_t pitch = ((gm.gmBlackBoxX + 31) >> 5) * 4;
                for (UINT row = 0; got == size && row < gm.gmBlackBoxY && (row + 1) * pitch <= size; ++row)
                    for (size_t b = 0; b * 8 < gm.gmBlackBoxX; ++b) {
                        unsigned left = gm.gmBlackBoxX - unsigned(b * 8);
                        BYTE mask = left >= 8 ? 0xFF : static_cast<BYTE>(0xFF << (8 - left));
                        hash = (hash ^ (bits[row * pitch + b] & mask)) * 1099511628211ull;
                    }
                f.add("fetch", got == GDI_ERROR ? -1LL : static_cast<long long>(got));
            }
            f.addHex("hash", hash);
            Line("wide_glyph", key + "|c" + std::to_string(code) + "|" + m.name, f);
        }
    }
    // Ranges: across the end of the 16 bits, reversed, and one long one.
    const unsigned ranges[][2] = {{0xFFFE, 0x10001}, {0x42, 0x41}, {0x20, 0x7E}, {0xD83D, 0xDE00}};
    for (const auto &r : ranges) {
        std::vector<INT> w(size_t(r[1] >= r[0] ? r[1] - r[0] + 2 : 2), -12345);
        BOOL ok = GetCharWidth32W(dc, r[0], r[1], w.data());
        uint64_t hash = Fnv(1469598103934665603ull, w.data(), w.size() * sizeof(INT));
        Line("wide_widths", key + "|r" + std::to_string(r[0]) + "-" + std::to_string(r[1]),
             Fields().add("ok", ok ? 1 : 0).addHex("hash", hash));
    }
    const std::vector<std::vector<WCHAR>> texts = {
        {'Z', 'a', 0x17C, 0xF3, 0x142, 0x107, ' ', 0x65E5, 0x672C, ' ', 0x421, 0x44A, 0x435, 0x448, 0x44C},
        {0xFFFD, 0xFFFD},
        {'a', 0xD83D, 0xDE00, 'b'},
        {0xD83D},
        {0xDE00, 0xD83D},
        {0xD835, 0xDC00},
        {0x3042, 0, 0x3044},
        {'l'},
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        SIZE sz = {-1, -1};
        BOOL ok = GetTextExtentPoint32W(dc, texts[i].data(), int(texts[i].size()), &sz);
        Line("wide_extent", key + "|t" + std::to_string(i),
             Fields().add("ok", ok ? 1 : 0).add("cx", sz.cx).add("cy", sz.cy));
    }
    const WCHAR x = 'x';
    SIZE sz = {-1, -1};
    BOOL ok = GetTextExtentPoint32W(dc, &x, 0, &sz);
    Line("wide_extent", key + "|empty", Fields().add("ok", ok ? 1 : 0).add("cx", sz.cx).add("cy", sz.cy));
    SelectObject(dc, old);
    DeleteObject(font);
}

// Under UTF-8 as the ANSI code page: what the A calls read for the bytes
// of UTF-8 text (code page 1252 for an ANSI font), then the wide calls.
void ProbeUtf8(HDC dc)
{
    CPINFO info;
    memset(&info, 0, sizeof info);
    BOOL ok = GetCPInfo(CP_ACP, &info);
    Line("codepage", "cpinfo",
         Fields()
             .add("ok", ok ? 1 : 0)
             .add("max", info.MaxCharSize)
             .add("default", info.DefaultChar[0])
             .add("lead0", info.LeadByte[0])
             .add("lead1", info.LeadByte[1]));
    const char *text = "Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87";
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    Line("codepage", "steps",
         Fields()
             .add("mbsinc", (long long)(_mbsinc(p + 2) - p))
             .add("charnext", (long long)(CharNextA(text + 2) - text))
             .add("mbslen", (long long)_mbslen(p)));
    const std::vector<Matrix> matrices = Matrices();
    const std::vector<Matrix> identity(matrices.begin(), matrices.begin() + 1);
    const Style styles[] = {{400, 0, 0}, {700, 0, 0}};
    for (const char *face : {"VL Gothic", "IPAGothic", "AR PL UMing CN", "Liberation Sans", "@VL Gothic"})
        for (int h : {-16, 20})
            for (const Style &s : styles) {
                ProbeWide(dc, face, h, s, h == -16 && s.weight == 400 ? matrices : identity);
                HFONT font = MakeFont(face, h, s);
                if (!font)
                    continue;
                HGDIOBJ old = SelectObject(dc, font);
                SIZE sz = {-1, -1};
                BOOL measured = GetTextExtentPoint32A(dc, text, int(strlen(text)), &sz);
                // The lead byte of a UTF-8 sequence is a character of 1252.
                GLYPHMETRICS gm;
                memset(&gm, 0, sizeof gm);
                DWORD size = GetGlyphOutlineA(dc, 0xC5, GGO_BITMAP, &gm, 0, nullptr, &identity[0].mat);
                Line("utf8_ansi", FontKey(face, h, s),
                     Fields()
                         .add("ok", measured ? 1 : 0)
                         .add("cx", sz.cx)
                         .add("size", size == GDI_ERROR ? -1LL : (long long)size)
                         .add("bbX", gm.gmBlackBoxX)
                         .add("incX", gm.gmCellIncX));
                SelectObject(dc, old);
                DeleteObject(font);
            }
}

void ProbeCjk(HDC dc)
{
    ProbeCodePage();
    const std::vector<const char *> faces = {"IPAGothic",           "VL Gothic",      "NanumGothic",
                                             "WenQuanYi Micro Hei", "AR PL UMing CN", "Liberation Sans"};
    // Vertical fonts: with and without vertical metrics and vertical forms,
    // and with embedded strikes (AR PL UMing, glyphs only). Wine keeps one
    // record of metrics a glyph, so the characters a font lacks share the
    // missing glyph's first metrics, turned or not: in @AR PL UMing CN,
    // which lacks DEL and the dagger, the dagger's width is 8 after DEL's
    // and 16 before it. znvgdi turns each by its own character and does
    // not copy that.
    const std::vector<const char *> verticalFaces = {"@IPAGothic", "@VL Gothic", "@WenQuanYi Micro Hei", "@NanumGothic",
                                                     "@AR PL UMing CN"};
    std::vector<const char *> enumerated = faces;
    // Full names of a face of their own, and a family's other file.
    enumerated.insert(enumerated.end(), {"@IPAGothic", "@NanumGothic", "NanumGothicBold", "NanumSquare Bold"});
    ProbeEnumeration(dc, enumerated, true);
    ProbeFaceMapping(dc);
    std::vector<unsigned> codes = {' ', 'A', 'g', 'W', '.', 0xA1, 0xC4, 0xE9};
    CjkSamples(codes);
    const std::vector<Matrix> matrices = Matrices();
    const std::vector<Matrix> identity(matrices.begin(), matrices.begin() + 1);
    const Style styles[] = {{400, 0, 0}, {700, 0, 0}};
    const int heights[] = {-12, -16, 16, -24};
    for (const char *face : faces)
        for (int h : heights)
            for (const Style &s : styles)
                ProbeFont(dc, face, h, s, codes, h == -16 && s.weight == 400 ? matrices : identity);
    // Width and slant go before the turn of a vertical glyph, escapement
    // after it.
    // Codes above one byte in fonts of every charset of the set, in a
    // Latin face, a Japanese one and one that has every script.
    const std::vector<unsigned> high = HighCodes();
    for (const char *face : {"Liberation Sans", "IPAGothic", "WenQuanYi Micro Hei"})
        for (int charSet : {ANSI_CHARSET, SHIFTJIS_CHARSET, HANGUL_CHARSET, GB2312_CHARSET, CHINESEBIG5_CHARSET}) {
            Style s{400, 0, 0};
            s.charSet = charSet;
            ProbeFont(dc, face, -12, s, high, identity, true, true);
        }
    // A face of one style only asked for by its full name, a family whose
    // two files both claim the regular style, and the proportional twins.
    for (const char *face : {"NanumGothicBold", "NanumSquare", "NanumSquare Bold", "IPAPGothic", "VL PGothic"})
        for (int h : {-12, 16})
            for (const Style &s : styles)
                ProbeFont(dc, face, h, s, {'A', 'g', 0x82A0, 0xB0A1}, identity);
    const Style verticalStyles[] = {{400, 0, 0}, {700, 0, 0}, {400, 1, 0}, {400, 0, 2700}, {400, 0, 0, 12}};
    for (const char *face : verticalFaces)
        for (int h : heights)
            for (const Style &s : verticalStyles) {
                const bool plain = !s.italic && !s.escapement && !s.width;
                if (h == -16 || plain)
                    ProbeFont(dc, face, h, s, codes, h == -16 && s.weight == 400 && plain ? matrices : identity,
                              strcmp(face, "@AR PL UMing CN") != 0);
            }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: probe OUTPUT [--bitmaps] [--quick]\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        if (!strcmp(argv[i], "--bitmaps"))
            printBitmaps = true;
        else if (!strcmp(argv[i], "--quick"))
            quick = true;
        else if (!strcmp(argv[i], "--cjk"))
            cjk = true;
    }
    out = fopen(argv[1], "wb");
    if (!out) {
        fprintf(stderr, "probe: cannot write %s\n", argv[1]);
        return 2;
    }
    static char buffer[1 << 16];
    setvbuf(out, buffer, _IOFBF, sizeof buffer);

    const std::vector<const char *> faces = {"DejaVu Sans",           "DejaVu Serif",    "DejaVu Sans Mono",
                                             "DejaVu Sans Condensed", "Liberation Sans", "Liberation Serif",
                                             "Liberation Mono"};
    std::vector<int> heights = {-8,  -9,  -10, -11, -12, -13, -14, -16, -18, -20, -24, -32,
                                -48, -72, 10,  12,  14,  16,  20,  24,  32,  48,  80};
    const Style mainStyles[] = {{400, 0, 0}, {700, 0, 0}, {400, 1, 0}, {700, 1, 0}};
    // Weights in between and beyond, and escapement, at one size only.
    // Width, underline and strike-out too.
    const Style extraStyles[] = {{0, 0, 0},      {100, 0, 0},     {300, 0, 0},       {550, 0, 0},
                                 {600, 1, 0},    {900, 0, 0},     {400, 0, 450},     {400, 0, 900},
                                 {400, 0, 0, 4}, {700, 0, 0, 14}, {400, 0, 0, 0, 1}, {400, 1, 0, 0, 1, 1}};
    std::vector<unsigned> codes;
    for (unsigned c = 32; c <= 126; ++c)
        codes.push_back(c);
    // Code page 1252 letters and signs, and 0x81 and 0x8D, which it leaves undefined.
    const unsigned high[] = {0x80, 0x81, 0x85, 0x8D, 0x96, 0x99, 0xA0, 0xA9,
                             0xB0, 0xC4, 0xC9, 0xD6, 0xDF, 0xE9, 0xF1, 0xFF};
    for (unsigned c : high)
        codes.push_back(c);
    std::vector<Matrix> matrices = Matrices();
    // Rotations multiply the glyph count by seven: they run on fewer sizes.
    const std::vector<Matrix> identity(matrices.begin(), matrices.begin() + 1);
    std::vector<int> rotatedHeights = {-8, -11, -13, -16, -24, -48, 12, 20, 80};
    if (quick) {
        heights = {-13, -16, 20};
        rotatedHeights = {-16};
        codes = {'A', 'g', 'W', ' ', '.', 0xC4, 0xE9};
    }

    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        fprintf(stderr, "probe: CreateCompatibleDC failed\n");
        return 1;
    }
    Line("platform", "acp", Fields().add("acp", GetACP()));
    if (cjk) {
        if (GetACP() == CP_UTF8)
            ProbeUtf8(dc);
        ProbeCjk(dc);
        DeleteDC(dc);
        fclose(out);
        return 0;
    }
    ProbeEnumeration(dc, faces);
    ProbeFaceMapping(dc);
    for (const char *face : faces) {
        for (int h : heights) {
            bool rotated = false;
            for (int r : rotatedHeights)
                rotated = rotated || r == h;
            for (const Style &s : mainStyles)
                ProbeFont(dc, face, h, s, codes, rotated ? matrices : identity);
        }
        for (const Style &s : extraStyles)
            ProbeFont(dc, face, -16, s, codes, s.escapement ? matrices : identity);
    }
    ProbeFont(dc, "DejaVu Sans", -16, Style{400, 0, 0}, {0x141, 0x82A0}, identity, true, true);
    // Every other height from -100 to 100 (0 is the default size), for the
    // metrics and a few glyphs: rounding faults hide between sampled sizes.
    const std::vector<unsigned> fewCodes = {'A', 'g', 'W', '.'};
    const Style sweepStyles[] = {{400, 0, 0}, {700, 1, 0}};
    for (const char *face : faces) {
        for (int h = quick ? -20 : -100; h <= (quick ? 20 : 100); ++h) {
            bool sampled = false;
            for (int done : heights)
                sampled = sampled || done == h;
            if (sampled)
                continue;
            for (const Style &s : sweepStyles)
                ProbeFont(dc, face, h, s, fewCodes, identity);
        }
    }
    DeleteDC(dc);
    fclose(out);
    return 0;
}
