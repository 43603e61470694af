// Request parse, entry test and request match on fixture catalogs.
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include "fonts/font_request_p.h"
#include "support/catalog_fixture.h"
#include "support/latin1_locale.h"

namespace {

// Checks the path from a face text to a catalog entry: ParseFontRequest splits the text into
// lowered tokens and marks style words, TestFontEntry holds one entry against those tokens, and
// MatchFontRequest writes the name of the first passing entry into the description. Tables of
// texts drive the first two stages and the whole match. Fixture catalogs are built with UseCatalog
// and must be given back with ReleaseCatalog.
struct ParseCase {
    const char *faceText;
    std::vector<std::string> tokens;
    int bold, italic, oblique;  // token index of each style word, -1 none
};

// Spaces, hyphens and underscores separate tokens, and at most ten are kept. A style word is known
// by how its token begins, so "boldface" counts as bold and "bol" does not; "boldoblique" is bold
// only. If a style occurs twice the later token is marked: "bold x bold" gives index 2.
const ParseCase kParseCases[] = {
    {"", {}, -1, -1, -1},
    {"  -_ _- ", {}, -1, -1, -1},
    {"Liberation-Sans_BOLD", {"liberation", "sans", "bold"}, 2, -1, -1},
    {"  dejavu   serif  ", {"dejavu", "serif"}, -1, -1, -1},
    {"a\tb c", {"a\tb", "c"}, -1, -1, -1},
    {"boldface bol italics obliquely", {"boldface", "bol", "italics", "obliquely"}, 0, 2, 3},
    {"bold x bold", {"bold", "x", "bold"}, 2, -1, -1},
    {"boldoblique", {"boldoblique"}, 0, -1, -1},
    {"italicbold obliqueitalic", {"italicbold", "obliqueitalic"}, -1, 0, 1},
    {"1 2 3 4 5 6 7 8 9 10 bold italic", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, -1, -1, -1},
    {"\xC4RIAL", {"\xC4rial"}, -1, -1, -1},  // only A to Z are lowered
};

TEST(ParseFontRequest, TokensAndStyleWords)
{
    for (const ParseCase &c : kParseCases) {
        SCOPED_TRACE(c.faceText);
        ZNV_FontDesc description = Describe(c.faceText);
        FontQuery query;
        memset(&query, 0, sizeof query);
        ParseFontRequest(&description, &query);

        std::vector<std::string> tokens;
        for (char *token : query.tokens)
            if (token)
                tokens.emplace_back(token);
        EXPECT_EQ(tokens, c.tokens);
        // The list above skips null slots, so this checks that the used slots come first, with no
        // gap between them.
        for (size_t i = 0; i < FONT_QUERY_TOKENS; ++i)
            EXPECT_EQ(query.tokens[i] == nullptr, i >= c.tokens.size()) << i;
        // Compares pointers, not text: in "bold x bold" both tokens read the same, but only the
        // last may be the marked one.
        auto slot = [&](int index) { return index < 0 ? nullptr : query.tokens[index]; };
        EXPECT_EQ(query.boldWord, slot(c.bold));
        EXPECT_EQ(query.italicWord, slot(c.italic));
        EXPECT_EQ(query.obliqueWord, slot(c.oblique));
        // Tokens point into the query's own text buffer, so a plain copy of a query would still
        // refer to the original's text.
        for (char *token : query.tokens)
            if (token) {
                EXPECT_GE(token, query.faceText);
                EXPECT_LT(token, query.faceText + sizeof query.faceText);
            }
    }
}

// The whole description is filled with 'Q', so the parser finds no NUL and has to stop by the
// field's size, leaving room for its own.
TEST(ParseFontRequest, FullFieldWithoutNulKeepsSixtyThreeCharacters)
{
    ZNV_FontDesc description;
    memset(&description, 'Q', sizeof description);
    FontQuery query;
    memset(&query, 0, sizeof query);
    ParseFontRequest(&description, &query);
    EXPECT_EQ(std::string(query.faceText), std::string(63, 'q'));
    EXPECT_EQ(query.tokens[0], query.faceText);
    EXPECT_EQ(query.tokens[1], nullptr);
}

// Catalog order matters: a longer name holding "arial" comes first, and
// the regular Arial stands before its styled entries.
const std::vector<FixtureFont> kCatalog = {
    {"Arial Narrow", 0, 0},
    {"Arial", 0, 0},
    {"Arial", 1, 0},
    {"Arial", 0, 1},
    {"Courier New", 0, 0},
    {"Courier New", 1, 1},
    {"Arial Bold Display", 0, 0},
};

struct MatchCase {
    const char *faceText;
    const char *matched;  // null: no match, description unchanged
};

// Each token must occur somewhere in the lowered name, in whatever order; a marked style word may
// instead be met by the entry's flag. So "arial bold" passes over "Arial Narrow" and the regular
// "Arial" and stops at the bold one, before "Arial Bold Display". In "arial bold bold" only the
// second bold is marked, so the first must be in the name and only the display face passes. With
// no tokens the first entry wins.
const MatchCase kMatchCases[] = {
    {"", "Arial Narrow"},
    {" - _ ", "Arial Narrow"},
    {"arial", "Arial Narrow"},
    {"ARIAL", "Arial Narrow"},
    {"rial", "Arial Narrow"},
    {"narrow arial", "Arial Narrow"},
    {"Arial-Narrow", "Arial Narrow"},
    {"arial_NARROW", "Arial Narrow"},
    {"courier", "Courier New"},
    {"new cour", "Courier New"},
    {"Arial Bold", "Arial"},
    {"arial boldface", "Arial"},
    {"arial italic", "Arial"},
    {"arial oblique", "Arial"},
    {"courier new bold italic", "Courier New"},
    {"courier obliqueness bolder", "Courier New"},
    {"arial bold bold", "Arial Bold Display"},  // the first bold must be in the name
    {"display bold", "Arial Bold Display"},
    {"arial bol", "Arial Bold Display"},  // not a style word: the name has it
    {"arial bold italic", nullptr},       // no Arial entry is both
    {"narrow bold", nullptr},             // the face has no bold style
    {"courier new courier new courier new courier new courier new zzz", "Courier New"},
    {"a r i a l n a r r o bold", "Arial Narrow"},  // the eleventh word is not seen
    {"arial\tnarrow", nullptr},                    // a tab does not separate
    {"helvetica", nullptr},
};

TEST(MatchFontRequest, Table)
{
    ZNV_Context context{};
    UseCatalog(&context, kCatalog);
    for (const MatchCase &c : kMatchCases) {
        SCOPED_TRACE(c.faceText);
        ZNV_FontDesc description = Describe(c.faceText);
        // Bytes after the text, to see that only the name and its NUL move.
        size_t used = strlen(description.faceName) + 1;
        memset(description.faceName + used, '#', sizeof description.faceName - used);
        // Taken after the filler is written, so the comparison covers the whole description,
        // filler included.
        ZNV_FontDesc expected = description;
        if (c.matched)
            memcpy(expected.faceName, c.matched, strlen(c.matched) + 1);

        EXPECT_EQ(MatchFontRequest(&description, context.fonts), c.matched ? 1 : 0);
        EXPECT_EQ(memcmp(&description, &expected, sizeof description), 0)
            << "faceName now \"" << description.faceName << "\"";
    }
    ReleaseCatalog(context.fonts);
}

// A catalog's names are lowered once, with the catalog, in the locale of
// that moment: a request matched in another locale finds them as that one
// lowers them. In ISO-8859-1 "\xC9" lowers to "\xE9"; in "C" it stays.
TEST(MatchFontRequest, NamesLowerAsTheLocaleOfTheMatchLowersThem)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only glibc's lower-casing can be told apart";
#else
    locale_t latin1 = MakeLatin1Locale();
    if (!latin1)
        GTEST_SKIP() << "localedef made no en_US.ISO-8859-1";
    ASSERT_EQ(tolower_l(0xC9, latin1), 0xE9);
    const std::vector<FixtureFont> catalog = {{"DejaVu Sans", 0, 0},
                                              {"\xC9"
                                               "cole Sans",
                                               0, 0}};
    // All four pairs are run, so a match that relied on names lowered when the catalog was built
    // would fail in the two mixed ones.
    for (bool builtInLatin1 : {false, true}) {
        for (bool matchedInLatin1 : {false, true}) {
            SCOPED_TRACE(std::string("built in ") + (builtInLatin1 ? "ISO-8859-1" : "C") + ", matched in " +
                         (matchedInLatin1 ? "ISO-8859-1" : "C"));
            // uselocale changes the calling thread only; LC_GLOBAL_LOCALE puts the thread back on
            // the process-wide locale.
            uselocale(builtInLatin1 ? latin1 : LC_GLOBAL_LOCALE);
            ZNV_Context context{};
            UseCatalog(&context, catalog);
            uselocale(matchedInLatin1 ? latin1 : LC_GLOBAL_LOCALE);
            // The request is already in lower case and parsing leaves "\xE9" alone, so the outcome
            // depends only on whether the catalog's "\xC9" is lowered to it.
            ZNV_FontDesc description = Describe(
                "\xE9"
                "cole");
            EXPECT_EQ(MatchFontRequest(&description, context.fonts), matchedInLatin1 ? 1 : 0);
            EXPECT_STREQ(description.faceName, matchedInLatin1 ? "\xC9"
                                                                 "cole Sans"
                                                               : "\xE9"
                                                                 "cole");
            // The thread must be off the Latin-1 locale before freelocale below, since freeing a
            // locale still in use is undefined.
            uselocale(LC_GLOBAL_LOCALE);
            ReleaseCatalog(context.fonts);
        }
    }
    freelocale(latin1);
#endif
}

TEST(MatchFontRequest, EmptyCatalogLeavesTheDescription)
{
    // An empty text matches the first entry of a filled catalog, so the 0 here can only come from
    // the missing catalog.
    ZNV_FontDesc description = Describe("");
    ZNV_FontDesc before = description;
    EXPECT_EQ(MatchFontRequest(&description, nullptr), 0);
    EXPECT_EQ(memcmp(&description, &before, sizeof description), 0);
}

TEST(TestFontEntry, StyleWordsGoByTokenIdentityAndFlags)
{
    struct Case {
        const char *faceText;
        FixtureFont entry;
        int passes;
    };
    // Italic and oblique are both met by the italic flag. "bold bold" fails on a bold "Sans"
    // because the unmarked first word is not in the name, yet passes on "Bold Sans" with no flag
    // set, where the name satisfies both words.
    const Case kCases[] = {
        {"bold", {"Sans", 1, 0}, 1},           {"bold", {"Sans", 0, 1}, 0},        {"italic", {"Sans", 0, 1}, 1},
        {"oblique", {"Sans", 0, 1}, 1},        {"oblique", {"Sans", 1, 0}, 0},     {"bold bold", {"Sans", 1, 0}, 0},
        {"bold bold", {"Bold Sans", 0, 0}, 1}, {"SANS", {"DejaVu Sans", 0, 0}, 1}, {"", {"Anything", 0, 0}, 1},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(std::string(c.faceText) + " vs " + c.entry.face);
        ZNV_FontDesc description = Describe(c.faceText);
        FontQuery query;
        memset(&query, 0, sizeof query);
        ParseFontRequest(&description, &query);
        // Only the face and the two style flags carry data, so the answer has to come from these.
        // The face is a string literal behind a const_cast and must not be written to.
        FontEntry entry{
            const_cast<char *>(c.entry.face), nullptr, c.entry.bold, c.entry.italic, nullptr, nullptr, nullptr, 0};
        EXPECT_EQ(TestFontEntry(&entry, &query), c.passes);
    }
}

}  // namespace
