// A font kept by its description: the same description again gives what a
// fresh creation gives (result, face name written back, font record,
// selection, saved object), and whatever a creation reads besides the
// description makes the font again once it changes.
#include <gtest/gtest.h>
#include <locale.h>

#include <functional>
#include <memory>
#include <string>

#include "fonts/saved_object.h"
#include "support/catalog_fixture.h"
#include "support/latin1_locale.h"

namespace {

struct Outcome {
    int32_t result;
    std::string faceName;
    LONG height;
    std::string recordFace;
    bool selected;  // the context's font is the memory DC's
    HGDIOBJ saved;
};

Outcome Create(ZNV_Context *context, ZNV_FontDesc *description)
{
    Outcome out;
    out.result = ZNV_CreateFont(context, description);
    out.faceName = description->faceName;
    LOGFONTA record;
    memset(&record, 0, sizeof record);
    GetObjectA(context->font, sizeof record, &record);
    out.height = record.lfHeight;
    out.recordFace = record.lfFaceName;
    out.selected = GetCurrentObject(context->memDC, OBJ_FONT) == context->font;
    out.saved = LoadSavedObject();
    return out;
}

void ExpectSame(const Outcome &a, const Outcome &b)
{
    EXPECT_EQ(a.result, b.result);
    EXPECT_EQ(a.faceName, b.faceName);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.recordFace, b.recordFace);
    EXPECT_EQ(a.selected, b.selected);
    EXPECT_EQ(a.saved, b.saved);
}

// What a fresh context makes of the description.
Outcome Fresh(const ZNV_FontDesc &asked)
{
    FrameContext frame;
    ZNV_FontDesc description = asked;
    return Create(frame.context, &description);
}

struct Change {
    const char *name;
    bool remakes;  // over our own platform, which can tell the font set
    std::function<void(FrameContext &)> apply;
    std::function<void()> undo;
};

TEST(KeptFont, TheSameDescriptionGivesWhatAFreshCreationGives)
{
    // "dejavu-sans bold" is rewritten to the matched face, so the second
    // call sees other bytes than the first, and the third the second's.
    const ZNV_FontDesc asked = Describe("dejavu-sans bold", -20, 700);
    const Outcome reference = Fresh(asked);
    ASSERT_EQ(reference.result, 0);
    FrameContext frame;
    ZNV_FontDesc description = asked;
    ExpectSame(Create(frame.context, &description), reference);
    for (int call = 0; call < 3; ++call) {
        SCOPED_TRACE(call);
        ZNV_FontDesc again = asked;
        ExpectSame(Create(frame.context, &again), reference);
        ZNV_FontDesc rewritten = description;
        const Outcome second = Create(frame.context, &rewritten);
        EXPECT_EQ(second.faceName, reference.faceName);
        EXPECT_EQ(second.recordFace, reference.recordFace);
        EXPECT_TRUE(second.selected);
    }
}

TEST(KeptFont, WhatTheCreationReadsMakesTheFontAgainWhenItChanges)
{
    const ZNV_FontDesc asked = Describe("sans", -18);
    const std::string matched = Fresh(asked).faceName;  // the context's catalog stays
    const Change changes[] = {
        {"nothing", false, [](FrameContext &) {}, [] {}},
        {"another saved object", true, [](FrameContext &) { StoreSavedObject(GetStockObject(ANSI_FIXED_FONT)); },
         [] {}},
        {"the catalog", true,
         [](FrameContext &frame) {
             UseCatalog(frame.context, {{"Sans Fixture", 0, 0}, {"DejaVu Sans", 0, 0}});
         },
         [] {}},
        {"the locale's lower-casing", true, [](FrameContext &) { setlocale(LC_CTYPE, "C.UTF-8"); },
         [] { setlocale(LC_CTYPE, "C"); }},
        {"the font set", true,
         [](FrameContext &) {
             ASSERT_EQ(AddFontResourceExA("/usr/share/fonts/truetype/croscore/Tinos-Regular.ttf", FR_PRIVATE, nullptr),
                       1);
         },
         [] { RemoveFontResourceExA("/usr/share/fonts/truetype/croscore/Tinos-Regular.ttf", FR_PRIVATE, nullptr); }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        FrameContext frame;
        ZNV_FontDesc description = asked;
        ASSERT_EQ(Create(frame.context, &description).result, 0);
        HFONT first = frame.context->font;
        change.apply(frame);
        // What a creation from scratch would leave, in the changed state.
        const HGDIOBJ savedBefore = LoadSavedObject();
        ZNV_FontDesc again = asked;
        const Outcome outcome = Create(frame.context, &again);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_TRUE(outcome.selected);
        EXPECT_EQ(outcome.saved, savedBefore);
        EXPECT_EQ(outcome.faceName, change.name == std::string("the catalog") ? "Sans Fixture" : matched);
#ifdef _WIN32
        EXPECT_NE(frame.context->font, first);  // never kept: no font set to tell
#else
        EXPECT_EQ(frame.context->font != first, change.remakes);
#endif
        change.undo();
    }
}

// A newly bound frame buffer has a memory DC of its own, which holds none
// of the context's font: the same description selects it there again.
TEST(KeptFont, ANewTargetGetsTheFontSelected)
{
    FrameContext frame;
    ZNV_FontDesc description = Describe("dejavu sans", -16);
    ASSERT_EQ(ZNV_CreateFont(frame.context, &description), 0);
    FrameBuffer other(ZNV_FORMAT_32BPP, 15, 16, 16);
    ASSERT_EQ(ZNV_SetDevice(frame.context, nullptr, 0, &other.target, 0), 0);
    ZNV_FontDesc again = Describe("dejavu sans", -16);
    ASSERT_EQ(ZNV_CreateFont(frame.context, &again), 0);
    EXPECT_EQ(GetCurrentObject(frame.context->memDC, OBJ_FONT), frame.context->font);
}

// Descriptions made by turns (so that no font is kept) match as a fresh
// context matches them, whatever a context matched before them: after a
// change of the locale's lower-casing, of the catalog, and for descriptions
// that differ in one byte. In ISO-8859-1 "\xE9cole" is in the name
// "\xC9cole Sans"; in "C" it is not.
TEST(KeptFont, DescriptionsByTurnsMatchAsAFreshContextMatches)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only glibc's lower-casing can be told apart";
#else
    locale_t latin1 = MakeLatin1Locale();
    if (!latin1)
        GTEST_SKIP() << "localedef made no en_US.ISO-8859-1";
    const std::vector<FixtureFont> catalog = {{"DejaVu Sans", 0, 0},
                                              {"\xC9"
                                               "cole Sans",
                                               0, 0}};
    const std::vector<FixtureFont> other = {{"\xE9"
                                             "cole Serif",
                                             0, 0},
                                            {"DejaVu Sans Mono", 0, 0}};
    struct Step {
        bool latin1;
        bool otherCatalog;
        const char *face;
        int32_t height;
    };
    const Step steps[] = {
        {false, false,
         "\xE9"
         "cole",
         -16},
        {false, false, "dejavu", -16},
        {false, false,
         "\xE9"
         "cole",
         -16},
        {true, false, "dejavu", -16},
        {true, false,
         "\xE9"
         "cole",
         -16},
        {true, false,
         "\xE9"
         "cole",
         -17},
        {false, false, "dejavu", -16},
        {false, false,
         "\xE9"
         "cole",
         -16},
        {false, true, "dejavu", -16},
        {false, true,
         "\xE9"
         "cole",
         -16},
    };
    FrameContext frame;
    UseCatalog(frame.context, catalog);
    bool otherInUse = false;
    for (size_t i = 0; i < sizeof steps / sizeof *steps; ++i) {
        const Step &step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        if (step.otherCatalog != otherInUse) {
            UseCatalog(frame.context, step.otherCatalog ? other : catalog);
            otherInUse = step.otherCatalog;
        }
        uselocale(step.latin1 ? latin1 : LC_GLOBAL_LOCALE);
        ZNV_FontDesc description = Describe(step.face, step.height);
        const Outcome got = Create(frame.context, &description);
        FrameContext fresh;
        UseCatalog(fresh.context, step.otherCatalog ? other : catalog);
        ZNV_FontDesc again = Describe(step.face, step.height);
        const Outcome expected = Create(fresh.context, &again);
        uselocale(LC_GLOBAL_LOCALE);
        ExpectSame(got, expected);
        EXPECT_EQ(memcmp(&description, &again, sizeof description), 0);
    }
    freelocale(latin1);
#endif
}

}  // namespace
