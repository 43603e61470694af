// The catalog callback fed with fixture records (scripts, styles and font
// types that the installed fonts cannot supply), and the built catalog of
// the test font set.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "support/catalog_fixture.h"

namespace {

struct CallbackCase {
    const char *face;
    const char *style;
    const char *script;
    BYTE charSet;
    DWORD type;
    bool kept;
    int32_t bold;
    int32_t italic;
};

const CallbackCase kCallbackCases[] = {
    {"Face A", "Regular", "Western", ANSI_CHARSET, TRUETYPE_FONTTYPE, true, 0, 0},
    {"Face A", "Bold", "Western", ANSI_CHARSET, TRUETYPE_FONTTYPE, true, 1, 0},
    {"Face A", "Italic", "Western", ANSI_CHARSET, TRUETYPE_FONTTYPE, true, 0, 1},
    {"Face A", "Bold Italic", "Western", ANSI_CHARSET, TRUETYPE_FONTTYPE, true, 1, 1},
    {"Face B", "Oblique", "Western", ANSI_CHARSET, TRUETYPE_FONTTYPE, true, 0, 0},
    {"Face B", "SemiBoldCondensed", "Western", ANSI_CHARSET, TRUETYPE_FONTTYPE, true, 1, 0},
    {"Face B", "BOLD ITALIC", "Western", ANSI_CHARSET, TRUETYPE_FONTTYPE, true, 1, 1},
    {"Face C", "Regular", "WESTERN", ANSI_CHARSET, TRUETYPE_FONTTYPE, true, 0, 0},
    {"Face C", "Regular", "Symbol", SYMBOL_CHARSET, TRUETYPE_FONTTYPE, true, 0, 0},
    {"Face C", "Regular", "Central European Western", EASTEUROPE_CHARSET, TRUETYPE_FONTTYPE, true, 0, 0},
    {"Face C", "Regular", "wEsTeRn", ANSI_CHARSET, TRUETYPE_FONTTYPE, true, 0, 0},
    {"Face C", "Regular", "sSYMBOL", SYMBOL_CHARSET, TRUETYPE_FONTTYPE, true, 0, 0},
    {"Near Miss", "Regular", "Westward Symbo", BALTIC_CHARSET, TRUETYPE_FONTTYPE, false, 0, 0},
    {"Near Miss", "Regular", "west ern sym-bol", BALTIC_CHARSET, TRUETYPE_FONTTYPE, false, 0, 0},
    {"Cyrillic Only", "Regular", "Cyrillic", RUSSIAN_CHARSET, TRUETYPE_FONTTYPE, false, 0, 0},
    {"Greek Only", "Bold", "Greek", GREEK_CHARSET, TRUETYPE_FONTTYPE, false, 0, 0},
    {"No Script", "Regular", "", TURKISH_CHARSET, TRUETYPE_FONTTYPE, false, 0, 0},
    {"Raster", "Regular", "Western", ANSI_CHARSET, RASTER_FONTTYPE, false, 0, 0},
    {"Device", "Regular", "Western", ANSI_CHARSET, DEVICE_FONTTYPE, false, 0, 0},
    {"Vector", "Regular", "Western", ANSI_CHARSET, 0, false, 0, 0},
    {"TrueType Raster", "Regular", "Western", ANSI_CHARSET, TRUETYPE_FONTTYPE | RASTER_FONTTYPE, false, 0, 0},
    {"TrueType Device", "Regular", "Western", ANSI_CHARSET, TRUETYPE_FONTTYPE | DEVICE_FONTTYPE, false, 0, 0},
    {"TrueType High", "Regular", "Western", ANSI_CHARSET, TRUETYPE_FONTTYPE | 0x100, false, 0, 0},
    // Localised script names: the charset alone keeps a Western or Symbol
    // font (Japanese and Polish names of Western, a Japanese name of Symbol).
    {"Face D", "Regular", "\x89\xA2\x95\xB6", ANSI_CHARSET, TRUETYPE_FONTTYPE, true, 0, 0},
    {"Face D", "Bold", "Zachodni", ANSI_CHARSET, TRUETYPE_FONTTYPE, true, 1, 0},
    {"Face D", "Regular", "\x83\x56\x83\x93\x83\x7B\x83\x8B", SYMBOL_CHARSET, TRUETYPE_FONTTYPE, true, 0, 0},
    {"Face E", "Regular", "Cyrylica", RUSSIAN_CHARSET, TRUETYPE_FONTTYPE, false, 0, 0},
    {"Face E", "Regular", "\x93\xFA\x96\x7B\x8C\xEA", SHIFTJIS_CHARSET, TRUETYPE_FONTTYPE, false, 0, 0},
    {"Raster", "Regular", "Zachodni", ANSI_CHARSET, RASTER_FONTTYPE, false, 0, 0},
};

// Copies up to the whole 32-byte field, without a NUL when the text fills it.
void SetField(BYTE *field, const char *text)
{
    memset(field, 0, LF_FACESIZE);
    memcpy(field, text, strnlen(text, LF_FACESIZE));
}

int Feed(FontList *list, const char *face, const char *style, const char *script, BYTE charSet, DWORD type)
{
    ENUMLOGFONTEXA font;
    memset(&font, 0, sizeof font);
    SetField(reinterpret_cast<BYTE *>(font.elfLogFont.lfFaceName), face);
    SetField(font.elfStyle, style);
    SetField(font.elfScript, script);
    font.elfLogFont.lfCharSet = charSet;
    return CatalogCallback(&font.elfLogFont, nullptr, type, reinterpret_cast<LPARAM>(list));
}

TEST(CatalogCallback, KeepsWesternAndSymbolTrueTypeWithStyleFlags)
{
    FontList list{};
    EntryList expected;
    for (const CallbackCase &c : kCallbackCases) {
        SCOPED_TRACE(std::string(c.face) + " / " + c.style + " / " + c.script);
        EXPECT_EQ(Feed(&list, c.face, c.style, c.script, c.charSet, c.type), 1);
        if (c.kept)
            expected.emplace_back(c.face, c.bold, c.italic);
    }
    EXPECT_EQ(ListEntries(list.first), expected);
    ReleaseCatalog(list.first);
}

TEST(CatalogCallback, NullContextAppendsNothingAndContinues)
{
    ENUMLOGFONTEXA font;
    memset(&font, 0, sizeof font);
    SetField(font.elfScript, "Western");
    EXPECT_EQ(CatalogCallback(&font.elfLogFont, nullptr, TRUETYPE_FONTTYPE, 0), 1);
}

TEST(CatalogCallback, FullFieldsAreReadWholeAndNamesStayShortOfTheField)
{
    FontList list{};
    // 32 characters each: no NUL inside the fields. A charset of another
    // script, so that the script text alone decides.
    const char *face = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    EXPECT_EQ(Feed(&list, face, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxbold", "xxxxxxxxxxxxxxxxxxxxxxxxxwestern", RUSSIAN_CHARSET,
                   TRUETYPE_FONTTYPE),
              1);
    // A word cut off by the end of a full field is not in it.
    EXPECT_EQ(Feed(&list, "Cut", "Regular", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxwest", RUSSIAN_CHARSET, TRUETYPE_FONTTYPE), 1);
    EXPECT_EQ(Feed(&list, "Whole", "Regular", "xxxxxxxxxxxxxxxxxxxxxxxxxxsymbol", RUSSIAN_CHARSET, TRUETYPE_FONTTYPE),
              1);
    // The name must fit back into a LOGFONTA face field with its NUL.
    EXPECT_EQ(ListEntries(list.first), (EntryList{{std::string(face, LF_FACESIZE - 1), 1, 0}, {"Whole", 0, 0}}));
    ReleaseCatalog(list.first);
}

TEST(CatalogRelease, NullDoesNothingAndAListIsFreed)
{
    ReleaseCatalog(nullptr);
    ZNV_Context context{};
    UseCatalog(&context, {{"One", 0, 0}, {"Two", 1, 0}, {"Three", 0, 1}});
    ASSERT_EQ(ListEntries(context.fonts).size(), 3u);
    ReleaseCatalog(context.fonts);  // leaks or double frees show under the sanitizers
}

// The test font set: each face with the flags its style names give (DejaVu
// Sans names its slanted styles "Oblique", so they carry no italic flag).
TEST(CatalogBuild, ListsTheFontSetWithItsStyles)
{
    using Flags = std::set<std::pair<int32_t, int32_t>>;
    const Flags upright{{0, 0}, {1, 0}};
    const Flags four{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const std::pair<const char *, Flags> kFaces[] = {
        {"DejaVu Sans", upright},  {"DejaVu Sans Mono", upright}, {"DejaVu Serif", four},
        {"Liberation Sans", four}, {"Liberation Serif", four},    {"Liberation Mono", four},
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
