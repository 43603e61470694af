// ZNV_CreateFont on the platform: results, selection, the saved object and
// the face handed to CreateFontA.
#include <gtest/gtest.h>

#include <memory>

#include "fonts/saved_object.h"
#include "support/catalog_fixture.h"

namespace {

// Runs ZNV_CreateFont against the real platform and reads the outcome back: the return code, the
// font held by the context, the font selected in the DC and the object in the shared saved slot. A
// context that already holds a font is expected to put the saved object back into its DC, delete
// the old font, then select a new one and save what that displaced. The result is 0 when the font
// was selected, 1 when it was made without an active DC, and -1 for a null argument. The slot
// outlives a context, so tests that depend on its earlier value store one first.
LOGFONTA FontRecord(HFONT font)
{
    LOGFONTA record;
    memset(&record, 0, sizeof record);
    // GetObjectA returns the number of bytes written, so a failed read shows here; the zeroed
    // record still gives the caller a terminated face name.
    EXPECT_EQ(GetObjectA(font, sizeof record, &record), int(sizeof record));
    return record;
}

TEST(FontCreation, NullArgumentsTouchNothing)
{
    FrameContext frame;
    ZNV_FontDesc description = Describe("dejavu sans");
    ASSERT_EQ(ZNV_CreateFont(frame.context, &description), 0);
    HFONT font = frame.context->font;

    ZNV_FontDesc other = Describe("liberation mono");
    ZNV_FontDesc before = other;
    EXPECT_EQ(ZNV_CreateFont(nullptr, &other), -1);
    // A face match would have rewritten faceName as "Liberation Mono", so equal bytes show that
    // the null context was refused before matching.
    EXPECT_EQ(memcmp(&other, &before, sizeof other), 0);
    EXPECT_EQ(ZNV_CreateFont(frame.context, nullptr), -1);
    EXPECT_EQ(frame.context->font, font);
    // An unchanged handle value is not enough: the font behind it must still be alive.
    EXPECT_EQ(GetObjectType(font), DWORD(OBJ_FONT));
    EXPECT_EQ(GetCurrentObject(frame.context->memDC, OBJ_FONT), font);
}

TEST(FontCreation, FrameBufferSelectsIntoTheMemoryDC)
{
    FrameContext frame;
    HDC dc = frame.context->memDC;
    HGDIOBJ initial = GetCurrentObject(dc, OBJ_FONT);
    ASSERT_NE(initial, nullptr);
    // Left by some other context: the first creation must not restore it.
    HGDIOBJ other = GetStockObject(ANSI_FIXED_FONT);
    // With equal handles, the later check of the slot could not tell the displaced font from the
    // planted one.
    ASSERT_NE(other, initial);
    StoreSavedObject(other);

    ZNV_FontDesc description = Describe("liberation serif");
    EXPECT_EQ(ZNV_CreateFont(frame.context, &description), 0);
    HFONT first = frame.context->font;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), first);
    EXPECT_EQ(LoadSavedObject(), initial);

    // The second creation puts the displaced font back, then deletes the
    // first font; the new selection displaces the restored one again.
    EXPECT_EQ(ZNV_CreateFont(frame.context, &description), 0);
    EXPECT_NE(frame.context->font, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), frame.context->font);
    // Without the restore, the new selection would have displaced first, and the slot would hold
    // that instead.
    EXPECT_EQ(LoadSavedObject(), initial);
    // GetObjectType gives 0 for a handle that is no longer live. A font still selected into a DC
    // is not freed by DeleteObject, so this also shows that the restore came before the deletion.
    EXPECT_EQ(GetObjectType(first), 0u);
}

TEST(FontCreation, DeviceTargetSelectsIntoTheHostDC)
{
    HDC host = CreateCompatibleDC(nullptr);
    ASSERT_NE(host, nullptr);
    ZNV_DeviceTarget device{};
    device.hdc = host;
    ZNV_Context *context = ZNV_Initialize();
    ASSERT_EQ(ZNV_SetDevice(context, &device, 0, nullptr, 0), 0);

    ZNV_FontDesc description = Describe("dejavu serif");
    EXPECT_EQ(ZNV_CreateFont(context, &description), 0);
    EXPECT_EQ(GetCurrentObject(host, OBJ_FONT), context->font);

    // Unbound from the host DC's font before it goes.
    SelectObject(host, LoadSavedObject());
    // The context is released while the DC it was bound to still exists; the DC belongs to the
    // test, which deletes it last.
    ZNV_Release(context);
    DeleteDC(host);
}

TEST(FontCreation, WithoutActiveDCTheFontIsKeptButNotSelected)
{
    HGDIOBJ stock = GetStockObject(SYSTEM_FONT);
    ZNV_DeviceTarget noDC{};
    struct Case {
        const char *name;
        ZNV_DeviceTarget *device;
    };
    // Two ways to have no active DC: a null device skips ZNV_SetDevice altogether, while noDC
    // binds a target whose hdc is null.
    const Case kCases[] = {{"never bound", nullptr}, {"device without hdc", &noDC}};
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        ZNV_Context *context = ZNV_Initialize();
        if (c.device) {
            ASSERT_EQ(ZNV_SetDevice(context, c.device, 0, nullptr, 0), 0);
        }
        // Planted so that the null found below must have been written by the creation and not left
        // over.
        StoreSavedObject(stock);
        ZNV_FontDesc description = Describe("liberation sans");
        EXPECT_EQ(ZNV_CreateFont(context, &description), 1);
        EXPECT_EQ(GetObjectType(context->font), DWORD(OBJ_FONT));
        EXPECT_EQ(LoadSavedObject(), nullptr);
        // The next creation restores null and replaces the font.
        HFONT first = context->font;
        EXPECT_EQ(ZNV_CreateFont(context, &description), 1);
        EXPECT_EQ(GetObjectType(first), 0u);
        ZNV_Release(context);
    }
}

// The saved object is one slot: a second context's creation overwrites it,
// and the first context's next creation restores that value into its own
// memory DC before the new font displaces it.
TEST(FontCreation, SavedObjectIsSharedByEveryContext)
{
    FrameContext a, b;
    ZNV_FontDesc description = Describe("dejavu sans mono");
    ASSERT_EQ(ZNV_CreateFont(a.context, &description), 0);

    HFONT marker = CreateFontA(-9, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Liberation Mono");
    ASSERT_NE(marker, nullptr);
    // Gives b's DC a font that a's DC has never held, so the slot shows whose selection wrote it
    // last.
    SelectObject(b.context->memDC, marker);
    ASSERT_EQ(ZNV_CreateFont(b.context, &description), 0);
    // This is b's first creation, so it restores nothing from a's earlier one and simply displaces
    // the marker.
    EXPECT_EQ(LoadSavedObject(), marker);

    HFONT firstOfA = a.context->font;
    ASSERT_EQ(ZNV_CreateFont(a.context, &description), 0);
    // Any other font selected in its place frees the old one, even one that came from b.
    EXPECT_EQ(GetObjectType(firstOfA), 0u);
    EXPECT_EQ(GetCurrentObject(a.context->memDC, OBJ_FONT), a.context->font);
    EXPECT_EQ(LoadSavedObject(), marker);  // displaced from a's memory DC
    EXPECT_EQ(GetCurrentObject(b.context->memDC, OBJ_FONT), b.context->font);
    // Both DCs now hold their own context's font, so the marker is selected nowhere and can be
    // freed.
    DeleteObject(marker);
}

TEST(FontCreation, PassesTheDescriptionValuesUnchanged)
{
    FrameContext frame;
    ZNV_FontDesc description = Describe("liberation sans", -23);
    // Height, width, escapement, orientation and weight all differ, so two of them passed in each
    // other's place would show. The negative orientation checks that the sign survives.
    description.width = 7;
    description.escapement = 450;
    description.orientation = -300;
    description.weight = 700;
    description.italic = 1;
    description.underline = 1;
    description.strikeOut = 1;
    ASSERT_EQ(ZNV_CreateFont(frame.context, &description), 0);

    LOGFONTA record = FontRecord(frame.context->font);
    EXPECT_EQ(record.lfHeight, -23);
    EXPECT_EQ(record.lfWidth, 7);
    EXPECT_EQ(record.lfEscapement, 450);
    EXPECT_EQ(record.lfOrientation, -300);
    EXPECT_EQ(record.lfWeight, 700);
    EXPECT_EQ(record.lfItalic, 1);
    EXPECT_EQ(record.lfUnderline, 1);
    EXPECT_EQ(record.lfStrikeOut, 1);
    // The test sets none of these. The platform's defaults are expected, with 0 for pitch and
    // family, which states no preference.
    EXPECT_EQ(record.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(record.lfOutPrecision, OUT_DEFAULT_PRECIS);
    EXPECT_EQ(record.lfClipPrecision, CLIP_DEFAULT_PRECIS);
    EXPECT_EQ(record.lfQuality, DEFAULT_QUALITY);
    EXPECT_EQ(record.lfPitchAndFamily, 0);
    EXPECT_STREQ(record.lfFaceName, "Liberation Sans");
}

// The two expected names differ only when a text matches nothing in a catalog that has fonts: the
// caller's text then stays as it was while a fallback face is created.
struct FaceCase {
    const char *name;
    bool fixture;  // false: the font set's own catalog
    std::vector<FixtureFont> catalog;
    const char *faceText;
    const char *description;  // faceName after the call
    const char *created;      // face given to CreateFontA
};

// Arial is the fallback by exact name, wherever it stands and whatever its style: the bold entry
// in second place wins over Zeta, but Arial Narrow does not count, so the first entry is used.
// Empty text takes the first entry even with Arial listed, and its name is written back. An empty
// catalog passes the text straight on.
const FaceCase kFaceCases[] = {
    {"loose installed", false, {}, "liberation-sans BOLD", "Liberation Sans", "Liberation Sans"},
    {"loose installed 2", false, {}, "DEJAVU_serif italic", "DejaVu Serif", "DejaVu Serif"},
    {"no match, Arial",
     true,
     {{"Zeta", 0, 0}, {"Arial", 1, 0}, {"Omega", 0, 0}},
     "nothing like it",
     "nothing like it",
     "Arial"},
    {"no match, first", true, {{"Zeta", 0, 0}, {"Arial Narrow", 0, 0}}, "nothing", "nothing", "Zeta"},
    {"empty text, first", true, {{"Zeta", 0, 0}, {"Arial", 0, 0}}, "", "Zeta", "Zeta"},
    {"lower case arial", true, {{"Zeta", 0, 0}, {"Arial", 0, 0}, {"Arial", 1, 0}}, "arial bold", "Arial", "Arial"},
    {"empty catalog", true, {}, "DejaVu Sans", "DejaVu Sans", "DejaVu Sans"},
};

TEST(FontCreation, FaceChoiceAndFallbacks)
{
    for (const FaceCase &c : kFaceCases) {
        SCOPED_TRACE(c.name);
        FrameContext frame;
        // The flag decides, not the list's size, because the last row needs a catalog with no
        // fonts in it.
        if (c.fixture)
            UseCatalog(frame.context, c.catalog);
        ZNV_FontDesc description = Describe(c.faceText);
        EXPECT_EQ(ZNV_CreateFont(frame.context, &description), 0);
        EXPECT_STREQ(description.faceName, c.description);
        EXPECT_STREQ(FontRecord(frame.context->font).lfFaceName, c.created);
    }
}

TEST(FontCreation, EmptyCatalogTakesAFullFaceFieldSafely)
{
    FrameContext frame;
    UseCatalog(frame.context, {});
    ZNV_FontDesc description = Describe("");
    memset(description.faceName, 'W', sizeof description.faceName);  // no NUL
    ZNV_FontDesc before = description;
    // With no NUL in the field, the length has to come from the field's size; reading on to a
    // terminator would leave the array.
    EXPECT_EQ(ZNV_CreateFont(frame.context, &description), 0);
    EXPECT_EQ(memcmp(&description, &before, sizeof description), 0);
    // The platform keeps at most a face field's worth of it.
    EXPECT_STREQ(FontRecord(frame.context->font).lfFaceName, std::string(31, 'W').c_str());
}

}  // namespace
