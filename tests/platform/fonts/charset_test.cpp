// The charset a font reports with DEFAULT_CHARSET, and the code page in
// which the A calls read its strings and codes: the process's code page
// decides both. Runs once per locale (LC_ALL) on the East Asian font set;
// each table row applies to one ANSI code page. The values are wine's.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FontDC {
    HDC dc;
    HFONT font;
    HGDIOBJ previous;
    FontDC(const char *face, int height, BYTE charSet = DEFAULT_CHARSET, int weight = FW_NORMAL)
    {
        dc = CreateCompatibleDC(nullptr);
        font = CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, charSet, 0, 0, 0, 0, face);
        previous = SelectObject(dc, font);
    }
    ~FontDC()
    {
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
    }
};

struct CharsetCase {
    UINT codePage;
    const char *face;
    BYTE charSet;
};

// Wine's results: the code page's charset where the face covers it, else ANSI.
const CharsetCase kCharsets[] = {
    {932, "IPAGothic", SHIFTJIS_CHARSET},
    {932, "VL Gothic", SHIFTJIS_CHARSET},
    {932, "NanumGothic", ANSI_CHARSET},
    {932, "Liberation Sans", ANSI_CHARSET},
    {936, "WenQuanYi Micro Hei", GB2312_CHARSET},
    {936, "IPAGothic", ANSI_CHARSET},
    {936, "AR PL UMing CN", GB2312_CHARSET},
    {1251, "VL Gothic", RUSSIAN_CHARSET},
    {1251, "Liberation Sans", RUSSIAN_CHARSET},
    {1251, "IPAGothic", ANSI_CHARSET},
    {1251, "NanumGothic", ANSI_CHARSET},
    {949, "NanumGothic", HANGEUL_CHARSET},
    {949, "IPAGothic", ANSI_CHARSET},
};

TEST(DefaultCharset, IsTheCodePagesWhereTheFaceHasIt)
{
    int rows = 0;
    for (const CharsetCase &c : kCharsets) {
        if (c.codePage != GetACP())
            continue;
        ++rows;
        FontDC f(c.face, -16);
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(f.dc, &tm)) << c.face;
        EXPECT_EQ(tm.tmCharSet, c.charSet) << c.face;
    }
    EXPECT_GT(rows, 0) << "no row for code page " << GetACP();
}

struct WidthCase {
    UINT codePage;
    const char *face;
    int height;
    UINT code;
    int width;  // -1: the call fails
};

// A two-byte code is one character only in a double-byte code page of the
// font: Liberation Sans (ANSI) reads 1252 under 932, but the process's code
// page under 936 (Windows' associated charset). IPA Gothic (ANSI under 1251)
// reads 0xC0 as the half-width A-grave of 1252, not the full-width Cyrillic
// A. A lead byte alone measures as U+0000 (5 pixels in VL Gothic, 16 in IPA).
const WidthCase kWidths[] = {
    {932, "IPAGothic", -16, 0x82A0, 16}, {932, "Liberation Sans", -16, 0x82A0, -1}, {932, "VL Gothic", -12, 0x81, 5},
    {932, "IPAGothic", -16, 0x81, 16},   {936, "Liberation Sans", -16, 0xA7B3, 12}, {936, "IPAGothic", -16, 0xA4A2, 16},
    {1251, "IPAGothic", -16, 0xC0, 8},   {1251, "IPAGothic", -16, 0x82A0, -1},
};

TEST(AnsiCodes, AreReadInTheFontsCodePage)
{
    for (const WidthCase &c : kWidths) {
        if (c.codePage != GetACP())
            continue;
        FontDC f(c.face, c.height);
        INT w[2] = {-7, -7};
        BOOL ok = GetCharWidthA(f.dc, c.code, c.code, w);
        EXPECT_EQ(ok ? w[0] : -1, c.width) << c.face << " code " << std::hex << c.code;
    }
}

TEST(AnsiStrings, AreMeasuredInTheFontsCodePage)
{
    // Four hiragana and kanji in Shift-JIS: eight Latin-1 bytes for an ANSI
    // font under 932 (60 pixels), four full-width characters for IPA Gothic.
    const char text[] = "\x82\xA0\x82\xA2\x8A\xBF\x8E\x9A";
    struct {
        UINT codePage;
        const char *face;
        LONG cx;
    } cases[] = {{932, "Liberation Sans", 60}, {932, "IPAGothic", 64}};
    for (const auto &c : cases) {
        if (c.codePage != GetACP())
            continue;
        FontDC f(c.face, -16);
        SIZE size = {0, 0};
        ASSERT_TRUE(GetTextExtentPoint32A(f.dc, text, 8, &size)) << c.face;
        EXPECT_EQ(size.cx, c.cx) << c.face;
    }
}

struct GlyphCodeCase {
    UINT codePage;  // 0: any
    const char *face;
    BYTE charSet;
    UINT code;
    bool lowByte;  // drawn as the glyph of its low byte alone
};

// A code above 0xFF is one two-byte character only where its high byte
// leads one in the font's code page; of any other only the low byte
// counts. Bits above the high byte play no part.
const GlyphCodeCase kGlyphCodes[] = {
    {932, "IPAGothic", ANSI_CHARSET, 0x82A0, true},
    {0, "IPAGothic", SHIFTJIS_CHARSET, 0x8260, false},
    {0, "IPAGothic", SHIFTJIS_CHARSET, 0x4142, true},
    {0, "IPAGothic", SHIFTJIS_CHARSET, 0xA0E9, true},
    {0, "IPAGothic", SHIFTJIS_CHARSET, 0x18260, false},
    {936, "Liberation Sans", ANSI_CHARSET, 0xB0A1, false},
    {1251, "Liberation Sans", ANSI_CHARSET, 0xB0A1, true},
    {0, "WenQuanYi Micro Hei", HANGEUL_CHARSET, 0xB0A1, false},
    {0, "WenQuanYi Micro Hei", HANGEUL_CHARSET, 0x4142, true},
};

bool SameGlyph(HDC dc, UINT a, UINT b)
{
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS ga{}, gb{};
    DWORD sa = GetGlyphOutlineA(dc, a, GGO_BITMAP, &ga, 0, nullptr, &identity);
    DWORD sb = GetGlyphOutlineA(dc, b, GGO_BITMAP, &gb, 0, nullptr, &identity);
    return sa == sb && memcmp(&ga, &gb, sizeof ga) == 0;
}

TEST(AnsiCodes, AboveOneByteLeadOrCountTheirLowByte)
{
    for (const GlyphCodeCase &c : kGlyphCodes) {
        if (c.codePage && c.codePage != GetACP())
            continue;
        FontDC f(c.face, -12, c.charSet);
        EXPECT_EQ(SameGlyph(f.dc, c.code, c.code & 0xFF), c.lowByte) << c.face << " code " << std::hex << c.code;
        if (c.code > 0xFFFF) {
            EXPECT_TRUE(SameGlyph(f.dc, c.code, c.code & 0xFFFF)) << c.face << " code " << std::hex << c.code;
        }
    }
    // Wine's numbers for IPA Gothic as an ANSI font under 932: the glyph
    // of U+00A0, not of the hiragana.
    if (GetACP() == 932) {
        FontDC f("IPAGothic", -12, ANSI_CHARSET);
        const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        GLYPHMETRICS gm{};
        ASSERT_NE(GetGlyphOutlineA(f.dc, 0x82A0, GGO_BITMAP, &gm, 0, nullptr, &identity), GDI_ERROR);
        EXPECT_EQ(gm.gmBlackBoxX, 1u);
        EXPECT_EQ(gm.gmBlackBoxY, 1u);
        EXPECT_EQ(gm.gmCellIncX, 6);
    }
}

struct RangeCase {
    UINT codePage;  // 0: any
    const char *face;
    BYTE charSet;
    UINT first, last;
    int written;  // -1: the call fails
};

// Ranges the font's code page cannot hold fail and leave the last error as
// it was; the others write one width a code, even where the codes make
// more characters (0x4141 is 'A' and 'A' in Shift-JIS: wine writes six
// widths for three codes).
const RangeCase kRanges[] = {
    {0, "IPAGothic", SHIFTJIS_CHARSET, 0x81FE, 0x8241, -1},
    {0, "IPAGothic", SHIFTJIS_CHARSET, 0xFFFF, 0x10000, -1},
    {0, "IPAGothic", SHIFTJIS_CHARSET, 0x10000, 0x10000, -1},
    {0, "IPAGothic", SHIFTJIS_CHARSET, 0x42, 0x41, -1},
    {0, "IPAGothic", SHIFTJIS_CHARSET, 0x8140, 0x8145, 6},
    {0, "IPAGothic", SHIFTJIS_CHARSET, 0x4141, 0x4143, 3},
    {932, "IPAGothic", ANSI_CHARSET, 0x82A0, 0x82A0, -1},
    {932, "IPAGothic", ANSI_CHARSET, 0xFF, 0x100, -1},
    {936, "Liberation Sans", ANSI_CHARSET, 0xB0A1, 0xB0A3, 3},
    {1251, "Liberation Sans", ANSI_CHARSET, 0x100, 0x100, -1},
};

TEST(AnsiCodes, WidthRangesFitTheCodePage)
{
    for (const RangeCase &c : kRanges) {
        if (c.codePage && c.codePage != GetACP())
            continue;
        FontDC f(c.face, -12, c.charSet);
        // Room for the most any range could write, so that a fault shows
        // as a count.
        INT widths[512];
        for (INT &w : widths)
            w = -7;
        SetLastError(0xDEAD);
        BOOL ok = GetCharWidthA(f.dc, c.first, c.last, widths);
        int written = 0;
        for (int i = 0; i < 512; ++i)
            written = widths[i] != -7 ? i + 1 : written;
        EXPECT_EQ(ok ? written : -1, c.written) << c.face << " " << std::hex << c.first << "-" << c.last;
        if (!ok) {
            EXPECT_EQ(GetLastError(), 0xDEADu) << c.face << " " << std::hex << c.first << "-" << c.last;
        }
    }
    // Each width is that of the character its slot gets: 'A' three times.
    FontDC f("IPAGothic", -12, SHIFTJIS_CHARSET);
    INT a = 0, widths[3] = {0, 0, 0};
    ASSERT_TRUE(GetCharWidthA(f.dc, 'A', 'A', &a));
    ASSERT_TRUE(GetCharWidthA(f.dc, 0x4141, 0x4143, widths));
    EXPECT_EQ(widths[0], a);
    EXPECT_EQ(widths[2], a);
}

struct FallbackCase {
    UINT codePage;
    const char *request;
    BYTE pitchAndFamily;
    const char *face;
};

// The Japanese name of IPA Gothic in Shift-JIS, the Chinese one of
// WenQuanYi Micro Hei in GBK.
#define IPA_GOTHIC_JA   \
    "IPA\x83S\x83V\x83" \
    "b\x83N"
#define WENQUANYI_ZH "\xce\xc4\xc8\xaa\xe6\xe4\xce\xa2\xc3\xd7\xba\xda"
// NanumGothic's Korean name in UHC.
#define NANUM_GOTHIC_KO "\xb3\xaa\xb4\xae\xb0\xed\xb5\xf1"

// A face that is not installed falls back to one of the double-byte code
// page's script, for every generic family; under a single-byte code page
// (and for a face that is there) nothing changes. The fallback shows its
// name in the locale's language; a face asked for by its English name
// keeps that.
const FallbackCase kFallbacks[] = {
    {932, "NoSuchFont", 0, IPA_GOTHIC_JA},
    {932, "", 0, IPA_GOTHIC_JA},
    {932, "Arial", 0, IPA_GOTHIC_JA},
    {932, "MS Mincho", FF_ROMAN, IPA_GOTHIC_JA},
    {932, "MS Gothic", FIXED_PITCH | FF_MODERN, IPA_GOTHIC_JA},
    {932, "Liberation Sans", 0, "Liberation Sans"},
    {932, "IPAGothic", 0, "IPAGothic"},
    {932, IPA_GOTHIC_JA, 0, IPA_GOTHIC_JA},
    // An English name in other letter case stays as typed where the face
    // shows a localised one, and so does a second family name.
    {932, "iPaGoThIc", 0, "iPaGoThIc"},
    {932, "nanumsquare", 0, "nanumsquare"},
    {936, "ipagothic", 0, "IPAGothic"},
    {936, "wenquanyi micro hei", 0, "wenquanyi micro hei"},
    // A full name counts as the face shows it: under 949 NanumGothic
    // Bold's is Korean, and the English one falls back.
    {932, "NanumGothicBold", 0, "NanumGothic"},
    {949, "NanumGothicBold", 0, NANUM_GOTHIC_KO},
    {936, "SimSun", 0, WENQUANYI_ZH},
    {936, "", FF_ROMAN, WENQUANYI_ZH},
    {936, "VL Gothic", 0, "VL Gothic"},
    {1251, "NoSuchFont", 0, "Liberation Sans"},
    {1251, "MS Gothic", 0, "Liberation Sans"},
};

TEST(FallbackFace, IsOfTheDoubleByteCodePagesScript)
{
    for (const FallbackCase &c : kFallbacks) {
        if (c.codePage != GetACP())
            continue;
        HDC dc = CreateCompatibleDC(nullptr);
        HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, c.pitchAndFamily,
                                 c.request);
        HGDIOBJ previous = SelectObject(dc, font);
        char face[LF_FACESIZE] = "";
        GetTextFaceA(dc, sizeof face, face);
        EXPECT_STREQ(face, c.face) << '"' << c.request << '"';
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
    }
}

struct Reported {
    std::string face, script;
};

int CALLBACK CollectReport(const LOGFONTA *font, const TEXTMETRICA *, DWORD, LPARAM param)
{
    const ENUMLOGFONTEXA *e = reinterpret_cast<const ENUMLOGFONTEXA *>(font);
    reinterpret_cast<std::vector<Reported> *>(param)->push_back(
        {e->elfLogFont.lfFaceName, reinterpret_cast<const char *>(e->elfScript)});
    return 1;
}

std::vector<Reported> EnumerateFamily(const char *face)
{
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    std::vector<Reported> out;
    EnumFontFamiliesExA(dc, &lf, CollectReport, reinterpret_cast<LPARAM>(&out), 0);
    DeleteDC(dc);
    return out;
}

struct ScriptCase {
    UINT codePage;
    const char *face;            // asked for
    const char *shown;           // lfFaceName reported
    const char *first, *second;  // the first two script names
};

// Script names in the locale's language and code page, its code page's
// script first.
const ScriptCase kScriptCases[] = {
    {932, "IPAGothic", "IPAGothic", "\x93\xFA\x96\x7B\x8C\xEA", "\x89\xA2\x95\xB6"},
    {932, IPA_GOTHIC_JA, IPA_GOTHIC_JA, "\x93\xFA\x96\x7B\x8C\xEA", "\x89\xA2\x95\xB6"},
    {936, "WenQuanYi Micro Hei", "WenQuanYi Micro Hei", "\xD6\xD0\xCE\xC4(GB2312)", "\xCE\xF7\xB7\xBD"},
    {1251, "Liberation Sans", "Liberation Sans", "\xCA\xE8\xF0\xE8\xEB\xEB\xE8\xF7\xE5\xF1\xEA\xE8\xE9",
     "\xC7\xE0\xEF\xE0\xE4\xED\xEE\xE5\xE2\xF0\xEE\xEF\xE5\xE9\xF1\xEA\xE8\xE9"},
};

TEST(Enumeration, NamesScriptsInTheLocalesLanguage)
{
    for (const ScriptCase &c : kScriptCases) {
        if (c.codePage != GetACP())
            continue;
        std::vector<Reported> reports = EnumerateFamily(c.face);
        ASSERT_GE(reports.size(), 2u) << c.face;
        EXPECT_EQ(reports[0].face, c.shown);
        EXPECT_EQ(reports[0].script, c.first) << c.face;
        EXPECT_EQ(reports[1].script, c.second) << c.face;
    }
}

// The families in the order wine lists them: by the names they show,
// compared as Unicode text (under 932 "VL Pゴシック" before "VL ゴシック",
// elsewhere VL Gothic first).
TEST(Enumeration, ListsFamiliesByTheNamesTheyShow)
{
    std::vector<Reported> all = EnumerateFamily("");
    auto at = [&](const std::string &face) {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].face == face)
                return int(i);
        return -1;
    };
    const bool japanese = GetACP() == 932;
    const int fixed = at(japanese ? "VL \x83S\x83V\x83"
                                    "b\x83N"
                                  : "VL Gothic");
    const int proportional = at(japanese ? "VL P\x83S\x83V\x83"
                                           "b\x83N"
                                         : "VL PGothic");
    ASSERT_GE(fixed, 0);
    ASSERT_GE(proportional, 0);
    EXPECT_EQ(proportional < fixed, japanese);
}

// Wine's face and weight for a bold face asked for by its full name: the
// bold face where that name is the one it shows, the locale's default
// face (weight 400) under 949, where the face shows a Korean one.
TEST(FullName, NamesTheFaceAsItShowsIt)
{
    FontDC f("NanumGothicBold", -12);
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(f.dc, &tm));
    EXPECT_EQ(tm.tmWeight, GetACP() == 949 ? 400 : 600);
    EXPECT_EQ(EnumerateFamily("NanumGothicBold").empty(), GetACP() == 949);
}

int CALLBACK CollectFullName(const LOGFONTA *font, const TEXTMETRICA *, DWORD, LPARAM param)
{
    const ENUMLOGFONTEXA *e = reinterpret_cast<const ENUMLOGFONTEXA *>(font);
    reinterpret_cast<std::vector<std::string> *>(param)->push_back(std::string(font->lfFaceName) + "|" +
                                                                   reinterpret_cast<const char *>(e->elfFullName));
    return 1;
}

// NanumSquare Bold (family "NanumSquare Bold", typographic family
// "NanumSquare") answers to "NanumSquare" where it has no name of the
// locale's language; enumerated by that name it comes before the
// family NanumSquare, as asked.
TEST(Enumeration, SecondFamilyNameComesFirst)
{
    if (GetACP() == 949)
        GTEST_SKIP() << "NanumSquare Bold has a Korean name under 949";
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA lf{};
    lf.lfCharSet = ANSI_CHARSET;
    strcpy(lf.lfFaceName, "nanumsquare");
    std::vector<std::string> full;
    EnumFontFamiliesExA(dc, &lf, CollectFullName, reinterpret_cast<LPARAM>(&full), 0);
    DeleteDC(dc);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0], "nanumsquare|NanumSquare Bold");
}

}  // namespace
