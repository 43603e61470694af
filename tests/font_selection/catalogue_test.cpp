// The catalogue callback fed with fixture records (scripts, styles and font
// types that the installed fonts cannot supply), and the built catalogue of
// the test font set.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "font_fixture.h"

namespace {

struct CallbackCase {
    const char *face;
    const char *style;
    const char *script;
    DWORD type;
    bool kept;
    int32_t bold;
    int32_t italic;
};

const CallbackCase kCallbackCases[] = {
    {"Face A", "Regular", "Western", TRUETYPE_FONTTYPE, true, 0, 0},
    {"Face A", "Bold", "Western", TRUETYPE_FONTTYPE, true, 1, 0},
    {"Face A", "Italic", "Western", TRUETYPE_FONTTYPE, true, 0, 1},
    {"Face A", "Bold Italic", "Western", TRUETYPE_FONTTYPE, true, 1, 1},
    {"Face B", "Oblique", "Western", TRUETYPE_FONTTYPE, true, 0, 0},
    {"Face B", "SemiBoldCondensed", "Western", TRUETYPE_FONTTYPE, true, 1, 0},
    {"Face B", "BOLD ITALIC", "Western", TRUETYPE_FONTTYPE, true, 1, 1},
    {"Face C", "Regular", "WESTERN", TRUETYPE_FONTTYPE, true, 0, 0},
    {"Face C", "Regular", "Symbol", TRUETYPE_FONTTYPE, true, 0, 0},
    {"Face C", "Regular", "Central European Western", TRUETYPE_FONTTYPE, true, 0, 0},
    {"Face C", "Regular", "wEsTeRn", TRUETYPE_FONTTYPE, true, 0, 0},
    {"Face C", "Regular", "sSYMBOL", TRUETYPE_FONTTYPE, true, 0, 0},
    {"Near Miss", "Regular", "Westward Symbo", TRUETYPE_FONTTYPE, false, 0, 0},
    {"Near Miss", "Regular", "west ern sym-bol", TRUETYPE_FONTTYPE, false, 0, 0},
    {"Cyrillic Only", "Regular", "Cyrillic", TRUETYPE_FONTTYPE, false, 0, 0},
    {"Greek Only", "Bold", "Greek", TRUETYPE_FONTTYPE, false, 0, 0},
    {"No Script", "Regular", "", TRUETYPE_FONTTYPE, false, 0, 0},
    {"Raster", "Regular", "Western", RASTER_FONTTYPE, false, 0, 0},
    {"Device", "Regular", "Western", DEVICE_FONTTYPE, false, 0, 0},
    {"Vector", "Regular", "Western", 0, false, 0, 0},
    {"TrueType Raster", "Regular", "Western", TRUETYPE_FONTTYPE | RASTER_FONTTYPE, false, 0, 0},
    {"TrueType Device", "Regular", "Western", TRUETYPE_FONTTYPE | DEVICE_FONTTYPE, false, 0, 0},
    {"TrueType High", "Regular", "Western", TRUETYPE_FONTTYPE | 0x100, false, 0, 0},
};

// Copies up to the whole 32-byte field, without a NUL when the text fills it.
void SetField(BYTE *field, const char *text)
{
    memset(field, 0, LF_FACESIZE);
    memcpy(field, text, strnlen(text, LF_FACESIZE));
}

int Feed(ZNV_Context *context, const char *face, const char *style, const char *script,
         DWORD type)
{
    ENUMLOGFONTEXA font;
    memset(&font, 0, sizeof font);
    SetField(reinterpret_cast<BYTE *>(font.elfLogFont.lfFaceName), face);
    SetField(font.elfStyle, style);
    SetField(font.elfScript, script);
    return CatalogueCallback(&font.elfLogFont, nullptr, type, reinterpret_cast<LPARAM>(context));
}

TEST(CatalogueCallback, KeepsWesternAndSymbolTrueTypeWithStyleFlags)
{
    ZNV_Context context{};
    EntryList expected;
    for (const CallbackCase &c : kCallbackCases) {
        SCOPED_TRACE(std::string(c.face) + " / " + c.style + " / " + c.script);
        EXPECT_EQ(Feed(&context, c.face, c.style, c.script, c.type), 1);
        if (c.kept)
            expected.emplace_back(c.face, c.bold, c.italic);
    }
    EXPECT_EQ(ListEntries(context.fonts), expected);
    ReleaseCatalogue(context.fonts);
}

TEST(CatalogueCallback, NullContextAppendsNothingAndContinues)
{
    ENUMLOGFONTEXA font;
    memset(&font, 0, sizeof font);
    SetField(font.elfScript, "Western");
    EXPECT_EQ(CatalogueCallback(&font.elfLogFont, nullptr, TRUETYPE_FONTTYPE, 0), 1);
}

TEST(CatalogueCallback, FullFieldsAreReadWholeAndNamesStayShortOfTheField)
{
    ZNV_Context context{};
    // 32 characters each: no NUL inside the fields.
    const char *face = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    EXPECT_EQ(Feed(&context, face, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxbold", "xxxxxxxxxxxxxxxxxxxxxxxxxwestern",
                   TRUETYPE_FONTTYPE),
              1);
    // A word cut off by the end of a full field is not in it.
    EXPECT_EQ(Feed(&context, "Cut", "Regular", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxwest", TRUETYPE_FONTTYPE),
              1);
    EXPECT_EQ(Feed(&context, "Whole", "Regular", "xxxxxxxxxxxxxxxxxxxxxxxxxxsymbol",
                   TRUETYPE_FONTTYPE),
              1);
    // The name must fit back into a LOGFONTA face field with its NUL.
    EXPECT_EQ(ListEntries(context.fonts),
              (EntryList{{std::string(face, LF_FACESIZE - 1), 1, 0}, {"Whole", 0, 0}}));
    ReleaseCatalogue(context.fonts);
}

TEST(CatalogueRelease, NullDoesNothingAndAListIsFreed)
{
    ReleaseCatalogue(nullptr);
    ZNV_Context context{};
    UseCatalogue(&context, {{"One", 0, 0}, {"Two", 1, 0}, {"Three", 0, 1}});
    ASSERT_EQ(ListEntries(context.fonts).size(), 3u);
    ReleaseCatalogue(context.fonts);  // leaks or double frees show under the sanitizers
}

// The test font set: each face with the flags its style names give (DejaVu
// Sans names its slanted styles "Oblique", so they carry no italic flag).
TEST(CatalogueBuild, ListsTheFontSetWithItsStyles)
{
    using Flags = std::set<std::pair<int32_t, int32_t>>;
    const Flags upright{{0, 0}, {1, 0}};
    const Flags four{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const std::pair<const char *, Flags> kFaces[] = {
        {"DejaVu Sans", upright},       {"DejaVu Sans Mono", upright},
        {"DejaVu Serif", four},         {"Liberation Sans", four},
        {"Liberation Serif", four},     {"Liberation Mono", four},
    };

    ZNV_Context *context = ZNV_Initialize();
    ASSERT_NE(context, nullptr);
    EntryList entries = ListEntries(context->fonts);
    for (const auto &[face, flags] : kFaces) {
        Flags seen;
        for (const auto &[name, bold, italic] : entries)
            if (name == face)
                seen.emplace(bold, italic);
        EXPECT_EQ(seen, flags) << face;
    }
    for (const auto &entry : entries) {
        const std::string &name = std::get<0>(entry);
        EXPECT_FALSE(name.empty());
        EXPECT_LT(name.size(), size_t(LF_FACESIZE));
    }
    EXPECT_EQ(ZNV_Release(context), 0);
}

}  // namespace
