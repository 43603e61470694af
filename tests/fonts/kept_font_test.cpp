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

}  // namespace
