// Vertical "@" fonts on the East Asian font set: which faces get one, how
// "@" names map, and how their glyphs are turned. The figures are wine's on
// the same font files. Runs in a 1252 locale (LC_ALL=C.UTF-8) and under
// ja_JP, where Shift-JIS codes reach the fonts' vertical forms.
#include "support/font_dc.h"
#include "support/glyph_fetch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Report {
    std::string face, fullName;
    BYTE charSet;
};

int CALLBACK Collect(const LOGFONTA *logFont, const TEXTMETRICA *, DWORD, LPARAM lParam)
{
    const ENUMLOGFONTEXA *elf = reinterpret_cast<const ENUMLOGFONTEXA *>(logFont);
    reinterpret_cast<std::vector<Report> *>(lParam)->push_back(
        {logFont->lfFaceName, reinterpret_cast<const char *>(elf->elfFullName), logFont->lfCharSet});
    return 1;
}

std::vector<Report> Families(const char *face)
{
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(lf.lfFaceName, face);
    std::vector<Report> reports;
    EnumFontFamiliesExA(dc, &lf, Collect, reinterpret_cast<LPARAM>(&reports), 0);
    DeleteDC(dc);
    return reports;
}

std::string TextFace(const char *face)
{
    SelectedFontDC f(face, -16);
    char name[LF_FACESIZE] = "";
    GetTextFaceA(f.dc, sizeof name, name);
    return name;
}

bool InCodePage(UINT codePage)
{
    return GetACP() == codePage;
}

TEST(VerticalFamilies, OneForEveryFaceOfAnEastAsianCodePageAfterAllOthers)
{
    if (!InCodePage(1252))
        GTEST_SKIP() << "the English names are those of code page 1252";
    struct Case {
        const char *face;
        bool vertical;
    };
    // Liberation Sans covers no East Asian code page; every other face does.
    const Case cases[] = {{"IPAGothic", true},
                          {"VL Gothic", true},
                          {"NanumGothic", true},
                          {"WenQuanYi Micro Hei", true},
                          {"WenQuanYi Micro Hei Mono", true},
                          {"AR PL UMing CN", true},
                          {"AR PL UMing TW MBE", true},
                          {"Liberation Sans", false}};
    const std::vector<Report> all = Families("");
    size_t lastUpright = 0, firstVertical = all.size();
    for (size_t i = 0; i < all.size(); i++) {
        if (all[i].face[0] == '@')
            firstVertical = std::min(firstVertical, i);
        else
            lastUpright = i;
    }
    EXPECT_LT(lastUpright, firstVertical);
    for (const Case &c : cases) {
        bool upright = false, vertical = false;
        for (const Report &r : all) {
            upright = upright || r.face == c.face;
            vertical = vertical || r.face == std::string("@") + c.face;
        }
        EXPECT_TRUE(upright) << c.face;
        EXPECT_EQ(vertical, c.vertical) << c.face;
    }
    // The same scripts as the upright family, under "@" names.
    const std::vector<Report> upright = Families("IPAGothic"), vertical = Families("@IPAGothic");
    ASSERT_EQ(upright.size(), vertical.size());
    ASSERT_FALSE(upright.empty());
    for (size_t i = 0; i < upright.size(); i++) {
        EXPECT_EQ(vertical[i].face, "@" + upright[i].face);
        EXPECT_EQ(vertical[i].fullName, "@" + upright[i].fullName);
        EXPECT_EQ(vertical[i].charSet, upright[i].charSet);
    }
    EXPECT_TRUE(Families("@Liberation Sans").empty());
}

TEST(VerticalFamilies, AtNamesMapToVerticalFaces)
{
    if (!InCodePage(1252))
        GTEST_SKIP() << "the fallbacks are those of code page 1252";
    struct Case {
        const char *asked, *shown;
    };
    // A name without a vertical family takes the first vertical family with
    // the code page's charset (AR PL UMing CN has ANSI).
    const Case cases[] = {{"@IPAGothic", "@IPAGothic"},
                          {"@ipagothic", "@IPAGothic"},
                          {"@NanumGothicBold", "@NanumGothic"},
                          {"@Liberation Sans", "@AR PL UMing CN"},
                          {"@NoSuchFont", "@AR PL UMing CN"},
                          {"@", "@AR PL UMing CN"},
                          {"IPAGothic", "IPAGothic"}};
    for (const Case &c : cases)
        EXPECT_EQ(TextFace(c.asked), c.shown) << c.asked;
    // The same text metrics as the upright font.
    SelectedFontDC upright("IPAGothic", -16), vertical("@IPAGothic", -16);
    TEXTMETRICA a, b;
    std::memset(&a, 0, sizeof a);
    std::memset(&b, 0, sizeof b);
    ASSERT_TRUE(GetTextMetricsA(upright.dc, &a));
    ASSERT_TRUE(GetTextMetricsA(vertical.dc, &b));
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST(TurnedGlyphs, UprightCharactersAreTurnedAQuarterLeft)
{
    if (!InCodePage(1252))
        GTEST_SKIP() << "the codes are those of code page 1252";
    const MAT2 identity = RotationMatrix(0), quarter = RotationMatrix(90);
    // § stands upright in vertical text: the vertical font's bitmap is the
    // upright font's under a quarter turn to the left. Fonts with and
    // without vertical metrics.
    for (const char *face : {"IPAGothic", "VL Gothic", "WenQuanYi Micro Hei", "NanumGothic"}) {
        SelectedFontDC upright(face, -16), vertical((std::string("@") + face).c_str(), -16);
        for (UINT code : {0xA7u}) {
            Glyph turned = Fetch(upright.dc, code, quarter), got = Fetch(vertical.dc, code, identity);
            ASSERT_NE(got.size, GDI_ERROR) << face << " " << code;
            EXPECT_EQ(got.gm.gmBlackBoxX, turned.gm.gmBlackBoxX) << face << " " << code;
            EXPECT_EQ(got.gm.gmBlackBoxY, turned.gm.gmBlackBoxY) << face << " " << code;
            EXPECT_EQ(got.bits, turned.bits) << face << " " << code;
        }
        // 'A' lies on its side in vertical text, as in horizontal text.
        Glyph a = Fetch(upright.dc, 'A', identity), b = Fetch(vertical.dc, 'A', identity);
        EXPECT_EQ(std::memcmp(&a.gm, &b.gm, sizeof a.gm), 0) << face;
        EXPECT_EQ(a.bits, b.bits) << face;
    }

    // Where the origin lands and how far the cell steps (wine's figures):
    // on the vertical metrics where the font has them, else on the
    // typographic descent; bold and slant go before the turn, the caller's
    // matrix after it.
    struct Case {
        const char *face;
        UINT code;
        int weight, italic;
        double degrees;
        UINT bbX, bbY;
        LONG originX, originY;
        SHORT incX, incY;
        int width;  // GetCharWidthA
    };
    const Case cases[] = {
        {"@IPAGothic", 0xA7, 400, 0, 0, 14, 8, 1, 10, 16, 0, 16},
        {"@IPAGothic", 0xA7, 700, 0, 0, 15, 8, 0, 10, 17, 0, 17},
        {"@IPAGothic", 0xA7, 400, 1, 0, 14, 13, 0, 14, 16, 0, 16},
        {"@IPAGothic", 0xB1, 400, 0, 90, 11, 11, -12, 13, 0, -16, 16},
        {"@VL Gothic", 0xA7, 400, 0, 0, 15, 6, 2, 5, 8, 0, 8},
        {"@VL Gothic", 0xA7, 700, 0, 0, 16, 7, 1, 6, 9, 0, 9},
        {"@WenQuanYi Micro Hei", 0xA7, 400, 0, 0, 13, 7, 11, 3, 16, 0, 16},
        {"@WenQuanYi Micro Hei", 0xB1, 400, 0, 0, 10, 8, 9, 4, 16, 0, 16},
        {"@WenQuanYi Micro Hei", 0xA7, 700, 0, 0, 14, 8, 0, 4, 17, 0, 17},
        {"@WenQuanYi Micro Hei", 0xA7, 400, 1, 0, 13, 11, 10, 7, 16, 0, 16},
        {"@WenQuanYi Micro Hei", 0xA7, 400, 0, 90, 7, 13, -3, 24, 0, -16, 16},
        {"@NanumGothic", 0xA7, 400, 0, 0, 13, 5, 2, 2, 6, 0, 6},
    };
    for (const Case &c : cases) {
        SelectedFontDC f(c.face, -16, c.weight, c.italic);
        Glyph g = Fetch(f.dc, c.code, RotationMatrix(c.degrees));
        SCOPED_TRACE(std::string(c.face) + " code " + std::to_string(c.code) + " weight " + std::to_string(c.weight) +
                     " italic " + std::to_string(c.italic) + " at " + std::to_string(c.degrees));
        ASSERT_NE(g.size, GDI_ERROR);
        EXPECT_EQ(g.gm.gmBlackBoxX, c.bbX);
        EXPECT_EQ(g.gm.gmBlackBoxY, c.bbY);
        EXPECT_EQ(g.gm.gmptGlyphOrigin.x, c.originX);
        EXPECT_EQ(g.gm.gmptGlyphOrigin.y, c.originY);
        EXPECT_EQ(g.gm.gmCellIncX, c.incX);
        EXPECT_EQ(g.gm.gmCellIncY, c.incY);
        INT width = -1;
        ASSERT_TRUE(GetCharWidthA(f.dc, c.code, c.code, &width));
        EXPECT_EQ(width, c.width);
    }
}

TEST(TurnedGlyphs, VerticalFormsOfTheCharsetsScript)
{
    if (!InCodePage(932))
        GTEST_SKIP() << "the codes are Shift-JIS";
    // The ideographic comma and the long vowel mark take their vertical
    // forms (from the 'kana' script, which VL Gothic alone has them in),
    // then the turn; wine's figures.
    struct Case {
        const char *face;
        UINT code;
        UINT bbX, bbY;
        LONG originX, originY;
    };
    const Case cases[] = {{"@IPAGothic", 0x8141, 5, 5, 0, 14},
                          {"@IPAGothic", 0x815B, 13, 1, 1, 6},
                          {"@VL Gothic", 0x8141, 5, 6, 1, 14},
                          {"IPAGothic", 0x8141, 5, 6, 0, 4}};
    for (const Case &c : cases) {
        SelectedFontDC f(c.face, -16);
        Glyph g = Fetch(f.dc, c.code, RotationMatrix(0));
        SCOPED_TRACE(std::string(c.face) + " code " + std::to_string(c.code));
        ASSERT_NE(g.size, GDI_ERROR);
        EXPECT_EQ(g.gm.gmBlackBoxX, c.bbX);
        EXPECT_EQ(g.gm.gmBlackBoxY, c.bbY);
        EXPECT_EQ(g.gm.gmptGlyphOrigin.x, c.originX);
        EXPECT_EQ(g.gm.gmptGlyphOrigin.y, c.originY);
        EXPECT_EQ(g.gm.gmCellIncX, 16);
    }
    EXPECT_EQ(TextFace("@IPAGothic"), "@IPAGothic");
}

}  // namespace
