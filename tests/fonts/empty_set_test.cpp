// A system without fonts of its own: context creation completes and font
// creation still asks the platform, for the description's own face text
// when the catalog is empty.
#include <gtest/gtest.h>

#include "fonts/saved_object.h"
#include "support/catalog_fixture.h"

namespace {

TEST(EmptyFontSet, ContextAndFontCreationComplete)
{
    FrameContext frame(ZNV_FORMAT_32BPP, 1, 2, 2);
    ZNV_Context *context = frame.context;
    ASSERT_NE(context, nullptr);
#ifndef _WIN32
    // Under wine the platform may add faces of its own; here nothing does.
    EXPECT_EQ(context->fonts, nullptr);
#endif
    ASSERT_EQ(frame.bound, 0);

    ZNV_FontDesc description = Describe("Some Face bold");
    int32_t result = ZNV_CreateFont(context, &description);
    ASSERT_NE(context->font, nullptr);
#ifndef _WIN32
    EXPECT_EQ(result, 0);
#endif
    // Wine, finding no font at all to realise, may refuse the selection.
    if (result == 0) {
        EXPECT_EQ(GetCurrentObject(context->memDC, OBJ_FONT), context->font);
    } else {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(LoadSavedObject(), nullptr);
    }
    if (!context->fonts) {
        EXPECT_STREQ(description.faceName, "Some Face bold");
        LOGFONTA record;
        ASSERT_EQ(GetObjectA(context->font, sizeof record, &record), int(sizeof record));
        EXPECT_STREQ(record.lfFaceName, "Some Face bold");
    }
    EXPECT_EQ(frame.Release(), 0);
}

}  // namespace
