// znv-render tells what it drew: characters drawn as others or without a
// glyph, another face, a face given by its other name; --strict makes each
// an error. Face names reach the terminal in UTF-8.
#include <stdlib.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render_fixture.h"
#include "run_program.h"

namespace {

using namespace render_test;

// Runs the tool in `locale` (LC_ALL) and puts the caller's locale back.
RunResult RunIn(const char *locale, const std::vector<std::string> &args)
{
    const char *previous = getenv("LC_ALL");
    const std::string saved = previous ? previous : "";
    setenv("LC_ALL", locale, 1);
    RunResult r = RunProgram(kRender, args);
    if (previous)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    return r;
}

const char kIpaGothicJa[] = "IPA\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";  // IPAゴシック
const char kHumidityPl[] = "Wilgotno\xC5\x9B\xC4\x87";                              // Wilgotność
const char kTemperatureJa[] = "\xE6\xB8\xA9\xE5\xBA\xA6 21.5";                      // 温度 21.5

TEST_F(RenderCli, WhatIsDrawnWrongIsToldAndStrictMakesItAnError)
{
    struct Case {
        const char *codePage, *locale, *face, *text;
        std::vector<const char *> says;  // on standard error, without --strict
    };
    const Case cases[] = {
        // The face has no Central European charset: the bytes are read as 1252.
        {"ansi",
         "pl_PL.UTF-8",
         "IPAGothic",
         kHumidityPl,
         {"warning: font 'IPAGothic': 'IPAGothic' has no charset for code page 1250",
          "U+015B '\xC5\x9B' as '\xC5\x93', U+0107 '\xC4\x87' as '\xC3\xA6'"}},
        // A Latin face under 932: two bytes a character, read as two 1252 ones.
        {"ansi",
         "ja_JP.UTF-8",
         "DejaVu Sans",
         kTemperatureJa,
         {"'DejaVu Sans' has no charset for code page 932, so 2 characters", "U+6E29 '\xE6\xB8\xA9' as '"}},
        // Characters of the code page that the face has no glyph for.
        {"ansi",
         "en_US.UTF-8",
         "IPAGothic",
         "5 \xC2\xB5m \xE2\x84\xA2",
         {"'IPAGothic' has no glyph for 2 characters: U+00B5 '\xC2\xB5', U+2122 '\xE2\x84\xA2'"}},
        // Nothing matches: the face drawn instead is named.
        {"ansi",
         "en_US.UTF-8",
         "Helvetica Neue",
         "Hi",
         {"font 'Helvetica Neue': no installed face matches; drawn with '"}},
        // UTF-8 mode: characters without a glyph, one beyond U+FFFF among
        // them (never drawn: two missing glyphs).
        {"utf-8",
         "en_US.UTF-8",
         "DejaVu Sans",
         "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
         {"'DejaVu Sans' has no glyph for 3 characters: U+65E5 '\xE6\x97\xA5', U+672C '\xE6\x9C\xAC', "
          "U+1F600 '\xF0\x9F\x98\x80'"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.face);
        // The locale's code page, or UTF-8 where every character is itself.
        const std::vector<std::string> args = {"--code-page", c.codePage, "--font-file",   ZNV_IPA_GOTHIC, "-F",
                                               c.face,        "-o",       Path("out.png"), c.text};
        const RunResult told = RunIn(c.locale, args);
        EXPECT_EQ(told.status, 0) << told.err;
        for (const char *line : c.says)
            EXPECT_NE(told.err.find(line), std::string::npos) << told.err;
        EXPECT_TRUE(fs::exists(Path("out.png")));
        fs::remove(Path("out.png"));

        std::vector<std::string> strict = args;
        strict.insert(strict.begin(), "--strict");
        const RunResult refused = RunIn(c.locale, strict);
        EXPECT_EQ(refused.status, 2) << refused.err;
        EXPECT_NE(refused.err.find(c.says.back()), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("(--strict)"), std::string::npos) << refused.err;
        EXPECT_FALSE(fs::exists(Path("out.png")));
    }
}

TEST_F(RenderCli, TextTheFaceHoldsPassesStrict)
{
    const struct {
        const char *codePage, *locale, *face, *text;
    } cases[] = {
        {"ansi", "pl_PL.UTF-8", "DejaVu Sans", kHumidityPl},
        {"ansi", "ja_JP.UTF-8", kIpaGothicJa, kTemperatureJa},
        {"ansi", "en_US.UTF-8", "Liberation Serif", "caf\xC3\xA9 \xE2\x84\xA2"},
        {"utf-8", "en_US.UTF-8", "DejaVu Sans", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xD0\xA1\xD1\x8A"},
        {"utf-8", "en_US.UTF-8", "IPAGothic", kTemperatureJa},
        {"utf-8", "ja_JP.UTF-8", kIpaGothicJa, kTemperatureJa},
    };
    for (const auto &c : cases) {
        const RunResult r = RunIn(c.locale, {"--code-page", c.codePage, "--strict", "--font-file", ZNV_IPA_GOTHIC, "-F",
                                             c.face, "-o", Path("out.png"), c.text});
        EXPECT_EQ(r.status, 0) << c.locale << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.locale;
    }
}

// Under ja_JP the catalogue lists IPA Gothic as IPAゴシック; its English
// name draws it too, with a note, and --list-fonts takes both names.
TEST_F(RenderCli, AFaceGivenByItsOtherNameDrawsTheFaceListed)
{
    const std::vector<std::string> font = {"--font-file", ZNV_IPA_GOTHIC};
    std::vector<std::string> english = font;
    english.insert(english.end(), {"--strict", "--measure", "--json", "-F", "IPAGothic", kTemperatureJa});
    const RunResult r = RunIn("ja_JP.UTF-8", english);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("font 'IPAGothic': the catalogue lists this face as '" + std::string(kIpaGothicJa) + "'"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("\"face\": \"IPA\\u30b4\\u30b7\\u30c3\\u30af\""), std::string::npos) << r.out;

    for (const char *face : {"IPAGothic", kIpaGothicJa}) {
        std::vector<std::string> list = font;
        list.insert(list.end(), {"--list-fonts", face});
        const RunResult listed = RunIn("ja_JP.UTF-8", list);
        EXPECT_EQ(listed.status, 0) << face << ": " << listed.err;
        // In UTF-8 on the terminal, whatever the code page.
        EXPECT_EQ(listed.out.rfind(std::string(kIpaGothicJa) + " ", 0), 0u) << listed.out;
    }
    // Under en_US the English name is the one listed: no note.
    english.back() = "abc";
    const RunResult latin = RunIn("en_US.UTF-8", english);
    EXPECT_EQ(latin.status, 0) << latin.err;
    EXPECT_EQ(latin.err, "");
}

TEST_F(RenderCli, ListFontsTakesItsFaceAfterOtherOptions)
{
    const RunResult before = RunProgram(kRender, {"--list-fonts", "liberation mono", "--json"});
    const RunResult after = RunProgram(kRender, {"--list-fonts", "--json", "liberation mono"});
    ASSERT_EQ(before.status, 0) << before.err;
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, before.out);
    EXPECT_EQ(std::count(after.out.begin(), after.out.end(), '{'), 4) << after.out;
}

TEST_F(RenderCli, AnEmptyFaceIsAnError)
{
    for (const char *face : {"", "  ", "-"}) {
        const RunResult r = RunProgram(kRender, {"-F", face, "-o", Path("out.png"), "Hi"});
        EXPECT_EQ(r.status, 2) << "'" << face << "'";
        EXPECT_NE(r.err.find("leave it out for DejaVu Sans"), std::string::npos) << r.err;
    }
}

// With --code-page ansi the code page that holds the text is named.
TEST_F(RenderCli, TextTheCodePageCannotHoldNamesALocaleThatCan)
{
    const struct {
        const char *locale, *text, *way;
    } cases[] = {
        {"en_US.UTF-8", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", "LC_ALL=pl_PL.UTF-8 (code page 1250)"},
        {"pl_PL.UTF-8", kTemperatureJa, "LC_ALL=ja_JP.UTF-8 (code page 932)"},
        {"en_US.UTF-8", "\xC5\xBC \xE6\xB8\xA9", "no single ANSI code page holds the whole text"},
    };
    for (const auto &c : cases) {
        const RunResult r = RunIn(c.locale, {"--code-page", "ansi", "-o", Path("out.png"), c.text});
        EXPECT_EQ(r.status, 2) << c.locale;
        EXPECT_NE(r.err.find(c.way), std::string::npos) << r.err;
    }
}

}  // namespace

namespace {

// The smaller things a first run meets.
TEST_F(RenderCli, FirstRunsMeetMessagesThatSayWhatToDo)
{
    // A virtual file system takes no new files: said so, not "no such file".
    RunResult r = RunProgram(kRender, {"-o", "/proc/znv-render-test.png", "Hi"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot create a file in '/proc': its file system takes no new files"), std::string::npos)
        << r.err;

    // Lines stacked upwards by an em height get a note naming the cell height.
    r = RunProgram(kRender, {"-F", "DejaVu Sans", "-s", "-22", "-o", Path("up.png"), "a\nb"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("a negative height (-22, an em height) stacks each later line above"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("-s 25, its cell height"), std::string::npos) << r.err;
    r = RunProgram(kRender, {"-F", "DejaVu Sans", "-s", "-22", "-o", Path("one.png"), "one line"});
    EXPECT_EQ(r.err, "");

    // A big glyph sizes its own picture, and no counter is written when
    // standard error is not a terminal.
    r = RunProgram(kRender, {"-F", "DejaVu Sans", "-s", "1200", "--frames", "2", "-o", Path("big.png"), "W"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    DecodedPng png;
    std::string error;
    ASSERT_TRUE(ReadPng(Path("big.png"), png, error)) << error;
    EXPECT_GT(png.width, 2000u);
}

}  // namespace
