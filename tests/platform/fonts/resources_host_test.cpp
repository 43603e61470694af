// A host that adds a font file of its own: contexts made after the call
// match and enumerate its face, a context made before keeps the catalog
// it was made with (and enumerates the face, as enumeration is live), and after the removal new contexts no longer see it.
// Runs over znvgdi and under wine over gdi32 alike.
#ifdef _WIN32
#include <windows.h>
#else
#include <znvgdi.h>
#endif

#include <string.h>

#include <memory>

#include <gtest/gtest.h>
#include <znv.h>

#include "context/context.h"
#include "support/font_desc.h"
#include "support/frame_buffer.h"

namespace {

struct Host : FrameContext {
    Host() : FrameContext(ZNV_FORMAT_1BPP, 7, 2, 1) {}

    // The face the request match leaves in the description.
    std::string Matched(const char *face)
    {
        ZNV_FontDesc font = Describe(face, 20, FW_NORMAL);
        EXPECT_EQ(ZNV_CreateFont(context, &font), 0);
        return font.faceName;
    }

    int Fonts(const char *face)
    {
        int count = 0;
        ZNV_EnumFonts(context, face, Count, reinterpret_cast<LPARAM>(&count));
        return count;
    }

    static int CALLBACK Count(ZNV_FontDesc *, LPARAM user)
    {
        ++*reinterpret_cast<int *>(user);
        return 1;
    }
};

TEST(FontResources, AFileAddedBeforeAContextIsInItsCatalogAndEnumerations)
{
    Host before;
    ASSERT_EQ(AddFontResourceExA(ZNV_TINOS, FR_PRIVATE, nullptr), 1);
    {
        Host after;
        EXPECT_EQ(after.Matched("tinos"), "Tinos");
        EXPECT_GT(after.Fonts("Tinos"), 0);
        // The catalog is made with the context: the older one lacks it,
        // but enumeration asks the platform at the time of the call.
        EXPECT_EQ(before.Matched("tinos"), "tinos");
        EXPECT_EQ(before.Fonts("Tinos"), after.Fonts("Tinos"));
    }
    EXPECT_EQ(RemoveFontResourceExA(ZNV_TINOS, FR_PRIVATE, nullptr), TRUE);
    Host removed;
    EXPECT_EQ(removed.Matched("tinos"), "tinos");
    EXPECT_EQ(removed.Fonts("Tinos"), 0);
    EXPECT_EQ(RemoveFontResourceExA(ZNV_TINOS, FR_PRIVATE, nullptr), FALSE);
}

// Contexts of one font set share its catalog; a change of the set gives
// the next context a list of its own, and each context keeps the list it
// was made with, whatever the order in which they go.
TEST(FontResources, EachContextKeepsTheCatalogOfTheFontSetItWasMadeIn)
{
    auto first = std::make_unique<Host>();
    Host same;
#ifndef _WIN32
    // Over our own platform the set is known to be unchanged: no new list.
    EXPECT_EQ(first->context->fonts, same.context->fonts);
#endif
    ASSERT_EQ(AddFontResourceExA(ZNV_TINOS, FR_PRIVATE, nullptr), 1);
    auto added = std::make_unique<Host>();
    EXPECT_NE(added->context->fonts, same.context->fonts);
    first.reset();  // an older context goes first: the others keep theirs
    EXPECT_EQ(same.Matched("tinos"), "tinos");
    EXPECT_EQ(same.Matched("dejavu sans"), "DejaVu Sans");
    EXPECT_EQ(added->Matched("tinos"), "Tinos");

    EXPECT_EQ(RemoveFontResourceExA(ZNV_TINOS, FR_PRIVATE, nullptr), TRUE);
    Host removed;
    EXPECT_EQ(removed.Matched("tinos"), "tinos");
    EXPECT_EQ(added->Matched("tinos"), "Tinos");  // made while the file was there
    added.reset();
    EXPECT_EQ(removed.Matched("dejavu sans"), "DejaVu Sans");
    Host again;
#ifndef _WIN32
    EXPECT_EQ(again.context->fonts, removed.context->fonts);
#endif
    EXPECT_EQ(again.Matched("tinos"), "tinos");
}

}  // namespace
