// Face choice on fixture catalogs, and the saved object slot.
#include <gtest/gtest.h>

#include "fonts/font_choice.h"
#include "fonts/saved_object.h"
#include "support/catalog_fixture.h"

namespace {

// Checks ChooseFace on small fixture catalogs, and that the saved object slot returns what was
// last stored. Each table row gives a catalog, the requested text, the expected return value and
// the name expected in the buffer. The result is 1 for an exact match, 0 for a fallback and -1 for
// an empty catalog.
struct ChoiceCase {
    std::vector<FixtureFont> catalog;
    const char *faceText;
    int result;
    const char *chosen;
};

// Comparison is case-sensitive, for the fallback too: "dejavu sans" falls back to "Arial", but a
// catalog with only "Arial Narrow" and "arial" yields its first entry, "Zeta".
const ChoiceCase kChoiceCases[] = {
    {{{"Zeta", 0, 0}, {"Arial", 0, 0}, {"DejaVu Sans", 0, 0}}, "DejaVu Sans", 1, "DejaVu Sans"},
    {{{"Zeta", 0, 0}, {"Arial", 0, 0}, {"DejaVu Sans", 0, 0}}, "Arial", 1, "Arial"},
    {{{"Zeta", 0, 0}, {"Arial", 0, 0}, {"DejaVu Sans", 0, 0}}, "dejavu sans", 0, "Arial"},
    {{{"Zeta", 0, 0}, {"Arial", 0, 0}, {"DejaVu Sans", 0, 0}}, "DejaVu", 0, "Arial"},
    {{{"Zeta", 0, 0}, {"Arial Narrow", 0, 0}, {"arial", 0, 0}}, "Nothing", 0, "Zeta"},
    {{{"Zeta", 0, 0}, {"Omega", 0, 0}}, "", 0, "Zeta"},
    {{{"Zeta", 0, 0}, {"Omega", 0, 0}}, "Omega", 1, "Omega"},
};

TEST(ChooseFace, ExactThenArialThenFirst)
{
    for (const ChoiceCase &c : kChoiceCases) {
        SCOPED_TRACE(c.faceText);
        ZNV_Context context{};
        UseCatalog(&context, c.catalog);
        char buffer[128];
        memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(ChooseFace(context.fonts, c.faceText, buffer, sizeof buffer), c.result);
        EXPECT_STREQ(buffer, c.chosen);
        ReleaseCatalog(context.fonts);
    }
}

// The value-initialised context has a null catalog.
TEST(ChooseFace, EmptyCatalogWritesNothing)
{
    ZNV_Context context{};
    char buffer[128];
    memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(ChooseFace(context.fonts, "Arial", buffer, sizeof buffer), -1);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(buffer[127], '#');
}

TEST(SavedObject, HoldsTheLastStoredValue)
{
    HGDIOBJ stock = GetStockObject(SYSTEM_FONT);
    ASSERT_NE(stock, nullptr);
    StoreSavedObject(stock);
    EXPECT_EQ(LoadSavedObject(), stock);
    StoreSavedObject(nullptr);
    EXPECT_EQ(LoadSavedObject(), nullptr);
}

}  // namespace
