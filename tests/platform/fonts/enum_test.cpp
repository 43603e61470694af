// Font enumeration over the standard set: names, styles, scripts, order and
// records as wine reports them for the same files.
#include <gtest/gtest.h>

#include <znvgdi.h>

#include <string>
#include <vector>

namespace {

// Copies of what one callback call was handed, so tests can look at them after the enumeration has
// ended. The strings and records are held by value; no pointer from the callback is kept.
struct Report {
    std::string face, fullName, style, script;
    DWORD type;
    LOGFONTA lf;
    NEWTEXTMETRICEXA ntm;
};

// Gathers full name, style and script by casting the plain LOGFONTA to the larger record that
// begins with it. That suits EnumFontFamiliesExA, which passes extended records; the EnumFontsA
// tests use CollectOld instead. `param` must point to a vector of Report.
int CALLBACK Collect(const LOGFONTA *lf, const TEXTMETRICA *tm, DWORD type, LPARAM param)
{
    const auto *e = reinterpret_cast<const ENUMLOGFONTEXA *>(lf);
    Report r{lf->lfFaceName,
             reinterpret_cast<const char *>(e->elfFullName),
             reinterpret_cast<const char *>(e->elfStyle),
             reinterpret_cast<const char *>(e->elfScript),
             type,
             *lf,
             *reinterpret_cast<const NEWTEXTMETRICEXA *>(tm)};
    reinterpret_cast<std::vector<Report> *>(param)->push_back(r);
    // Non-zero asks for the next report; zero would end the enumeration here, as StopAtOnce shows.
    return 1;
}

// An empty `face` lists the families, a name lists that family's styles. DEFAULT_CHARSET leaves
// one report per script, while a particular charset keeps just the reports of that script.
std::vector<Report> EnumEx(const char *face, BYTE charset)
{
    LOGFONTA lf{};
    lf.lfCharSet = charset;
    // Cuts an overlong name to fit and still terminates it.
    snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    std::vector<Report> out;
    HDC dc = CreateCompatibleDC(nullptr);
    EnumFontFamiliesExA(dc, &lf, Collect, reinterpret_cast<LPARAM>(&out), 0);
    DeleteDC(dc);
    return out;
}

// Drops repeats only when they are adjacent: A A B gives A B, but A B A stays A B A. Comparing the
// result with a list therefore checks grouping and order too, since a family or style whose
// reports were split up would show twice.
std::vector<std::string> Distinct(const std::vector<Report> &reports, std::string Report::*field)
{
    std::vector<std::string> out;
    for (const Report &r : reports)
        if (out.empty() || out.back() != r.*field)
            out.push_back(r.*field);
    return out;
}

// Scripts in reporting order for faces without Arabic. DejaVu Sans Book has Arabic between Hebrew
// and Baltic, so it spells out its own list.
const std::vector<std::string> kWesternScripts = {"Western", "Central European", "Cyrillic", "Greek",
                                                  "Turkish", "Hebrew",           "Baltic",   "Vietnamese"};

TEST(FontEnumeration, EveryFamilyOnceInWineOrderWithItsRegularFace)
{
    std::vector<Report> all = EnumEx("", DEFAULT_CHARSET);
    EXPECT_EQ(Distinct(all, &Report::face),
              (std::vector<std::string>{"Liberation Sans", "Liberation Mono", "Liberation Serif", "DejaVu Sans",
                                        "DejaVu Sans Condensed", "DejaVu Sans Mono", "DejaVu Serif"}));
    for (const Report &r : all) {
        EXPECT_EQ(r.type, DWORD(TRUETYPE_FONTTYPE)) << r.face;
        // The regular style is called Book in the DejaVu families and Regular in the Liberation
        // ones.
        EXPECT_TRUE(r.style == "Book" || r.style == "Regular") << r.face << " " << r.style;
    }
}

TEST(FontEnumeration, OneReportPerScriptOfTheCodePageRanges)
{
    // `scripts` and `charsets` run in parallel: in the first row Arabic, seventh, goes with 178.
    struct Case {
        const char *face;
        const char *style;
        std::vector<std::string> scripts;
        std::vector<int> charsets;
    } cases[] = {
        {"DejaVu Sans",
         "Book",
         {"Western", "Central European", "Cyrillic", "Greek", "Turkish", "Hebrew", "Arabic", "Baltic", "Vietnamese"},
         {0, 238, 204, 161, 162, 177, 178, 186, 163}},
        {"DejaVu Sans", "Oblique", kWesternScripts, {0, 238, 204, 161, 162, 177, 186, 163}},
        {"Liberation Serif", "Bold Italic", kWesternScripts, {0, 238, 204, 161, 162, 177, 186, 163}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> scripts;
        std::vector<int> charsets;
        // Naming the face brings the reports of its four styles, so the rows of one style are
        // picked out here.
        for (const Report &r : EnumEx(c.face, DEFAULT_CHARSET))
            if (r.style == c.style) {
                scripts.push_back(r.script);
                charsets.push_back(r.lf.lfCharSet);
                // The charset is reported twice, in the font record and in the metrics, and the
                // two must agree.
                EXPECT_EQ(r.ntm.ntmTm.tmCharSet, r.lf.lfCharSet);
            }
        EXPECT_EQ(scripts, c.scripts) << c.face << " " << c.style;
        EXPECT_EQ(charsets, c.charsets) << c.face << " " << c.style;
    }
}

TEST(FontEnumeration, NamedFaceGivesEachStyleInOrderAnyLetterCase)
{
    // The lower-case request finds the face, yet the reports carry the font's own spelling.
    std::vector<Report> named = EnumEx("dejavu sans condensed", DEFAULT_CHARSET);
    EXPECT_EQ(Distinct(named, &Report::style), (std::vector<std::string>{"Book", "Bold", "Oblique", "Bold Oblique"}));
    EXPECT_EQ(Distinct(named, &Report::fullName),
              (std::vector<std::string>{"DejaVu Sans Condensed", "DejaVu Sans Condensed Bold",
                                        "DejaVu Sans Condensed Oblique", "DejaVu Sans Condensed Bold Oblique"}));
    for (const Report &r : named)
        EXPECT_EQ(r.face, "DejaVu Sans Condensed");
    EXPECT_TRUE(EnumEx("No Such Face", DEFAULT_CHARSET).empty());
}

TEST(FontEnumeration, CharsetOfTheRequestFilters)
{
    std::vector<Report> cyrillic = EnumEx("", RUSSIAN_CHARSET);
    // One regular face for each of the seven families, and each of them covers Cyrillic, so the
    // filter leaves one report per family.
    EXPECT_EQ(cyrillic.size(), 7u);
    for (const Report &r : cyrillic) {
        EXPECT_EQ(r.script, "Cyrillic");
        EXPECT_EQ(r.lf.lfCharSet, RUSSIAN_CHARSET);
    }
    std::vector<Report> mono = EnumEx("Liberation Mono", ANSI_CHARSET);
    EXPECT_EQ(Distinct(mono, &Report::style), (std::vector<std::string>{"Regular", "Bold", "Italic", "Bold Italic"}));
    EXPECT_EQ(Distinct(mono, &Report::script), (std::vector<std::string>{"Western"}));
    std::vector<Report> arabic = EnumEx("", ARABIC_CHARSET);
    EXPECT_EQ(Distinct(arabic, &Report::face),
              (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Condensed", "DejaVu Sans Mono"}));
}

// Records as wine 8 fills them for these files (measured under wine).
TEST(FontEnumeration, RecordsAsWineFillsThem)
{
    // ANSI_CHARSET leaves one report per style, so the index picks a style: r[0] is Regular and
    // r[3] is Bold Italic. With DEFAULT_CHARSET the first eight entries would all be scripts of
    // Regular.
    std::vector<Report> r = EnumEx("Liberation Sans", ANSI_CHARSET);
    ASSERT_FALSE(r.empty());
    const LOGFONTA &lf = r[0].lf;
    EXPECT_EQ(lf.lfHeight, 36);
    EXPECT_EQ(lf.lfWidth, 19);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfOutPrecision, 3);
    EXPECT_EQ(lf.lfClipPrecision, 2);
    EXPECT_EQ(lf.lfQuality, 1);
    // FF_SWISS (0x20) with VARIABLE_PITCH (2). The metrics below use the TMPF bits instead, which
    // is why the same face has 39 there.
    EXPECT_EQ(lf.lfPitchAndFamily, 34);
    const NEWTEXTMETRICA &t = r[0].ntm.ntmTm;
    EXPECT_EQ(t.tmHeight, 36);
    EXPECT_EQ(t.tmAscent, 29);
    EXPECT_EQ(t.tmDescent, 7);
    EXPECT_EQ(t.tmInternalLeading, 4);
    EXPECT_EQ(t.tmExternalLeading, 1);
    EXPECT_EQ(t.tmMaxCharWidth, 59);
    EXPECT_EQ(t.tmFirstChar, 30);
    EXPECT_EQ(t.tmLastChar, 255);
    EXPECT_EQ(t.tmPitchAndFamily, 39);
    EXPECT_EQ(t.ntmFlags, DWORD(NTM_REGULAR));
    // The ntm sizes are in font units, the tm ones in pixels. The em is 36 - 4 = 32 pixels, so
    // 2048 units make 64 per pixel: a cell of 2288 gives 35.75, reported as 36, and an average
    // width of 1187 gives 18.5, reported as 19.
    EXPECT_EQ(t.ntmSizeEM, 2048u);
    EXPECT_EQ(t.ntmCellHeight, 2288u);
    EXPECT_EQ(t.ntmAvgWidth, 1187u);
    // The low nine bits, 0x1bf, stand for the scripts from Western to Vietnamese. Bit 6, Arabic,
    // is clear, which leaves the eight of kWesternScripts.
    EXPECT_EQ(r[0].ntm.ntmFontSig.fsCsb[0], 0x600001bfu);
    // Italic and bold styles carry their flags and weight.
    EXPECT_EQ(r[3].style, "Bold Italic");
    EXPECT_EQ(r[3].lf.lfWeight, 700);
    // Enumeration marks italic with 255, not 1, so code should test for non-zero.
    EXPECT_EQ(r[3].lf.lfItalic, 255);
    EXPECT_EQ(r[3].ntm.ntmTm.ntmFlags, DWORD(NTM_BOLD | NTM_ITALIC));
}

// Takes just the face name and the type, which the plain LOGFONTA callback supplies without any
// cast to a larger record.
int CALLBACK CollectOld(const LOGFONTA *lf, const TEXTMETRICA *, DWORD type, LPARAM param)
{
    reinterpret_cast<std::vector<std::pair<std::string, DWORD>> *>(param)->push_back({lf->lfFaceName, type});
    return 1;
}

// Counts its calls through `param` and returns 0, which both ends the enumeration and becomes the
// result of EnumFontsA.
int CALLBACK StopAtOnce(const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM param)
{
    ++*reinterpret_cast<int *>(param);
    return 0;
}

TEST(FontEnumeration, EnumFontsByFaceOrAll)
{
    HDC dc = CreateCompatibleDC(nullptr);
    std::vector<std::pair<std::string, DWORD>> all, named, none;
    EnumFontsA(dc, nullptr, CollectOld, reinterpret_cast<LPARAM>(&all));
    EnumFontsA(dc, "Liberation Sans", CollectOld, reinterpret_cast<LPARAM>(&named));
    // With no match the callback is not run and the result is 1, so a return of 1 does not mean
    // that something was found.
    EXPECT_EQ(EnumFontsA(dc, "No Such Face", CollectOld, reinterpret_cast<LPARAM>(&none)), 1);
    EXPECT_TRUE(none.empty());
    // Both calls expand each face into its scripts, hence equal counts.
    EXPECT_EQ(all.size(), EnumEx("", DEFAULT_CHARSET).size());
    EXPECT_EQ(named.size(), 4u * 8u);  // four styles, eight scripts each
    for (const auto &f : named) {
        EXPECT_EQ(f.first, "Liberation Sans");
        EXPECT_EQ(f.second, DWORD(TRUETYPE_FONTTYPE));
    }
    int calls = 0;
    EXPECT_EQ(EnumFontsA(dc, nullptr, StopAtOnce, reinterpret_cast<LPARAM>(&calls)), 0);
    EXPECT_EQ(calls, 1);
    DeleteDC(dc);
}

}  // namespace
