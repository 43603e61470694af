// ZNV_CreateFont when CreateFontA fails. The handle table is filled first,
// so this runs in a program of its own.
#include <gtest/gtest.h>

#include <vector>

#include "fonts/font_choice.h"
#include "font_fixture.h"

namespace {

TEST(FontCreation, FailedCreationReturnsTheLastError)
{
    uint32_t pixels[4] = {};
    ZNV_BitmapTarget target{};
    target.format = ZNV_FORMAT_32BPP;
    target.width = 1;
    target.height = 2;
    target.stride = 2;
    target.pixels = pixels;
    ZNV_Context *context = ZNV_Initialize();
    ASSERT_EQ(ZNV_SetDevice(context, nullptr, 0, &target, 0), 0);
    ZNV_FontDesc description = Describe("liberation mono");
    ASSERT_EQ(ZNV_CreateFont(context, &description), 0);
    HGDIOBJ saved = LoadSavedObject();

    // The context's font also sits in a second DC, so deleting it frees
    // no handle and the next CreateFontA finds the table full.
    HFONT old = context->font;
    HDC other = CreateCompatibleDC(nullptr);
    ASSERT_NE(other, nullptr);
    HGDIOBJ otherInitial = SelectObject(other, old);

    std::vector<HFONT> hoard;
    const size_t kLimit = 1u << 18;
    for (size_t i = 0; i < kLimit; ++i) {
        HFONT font = CreateFontA(-10, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "x");
        if (!font)
            break;
        hoard.push_back(font);
    }
    const bool full = hoard.size() < kLimit;

    int32_t result = 0;
    DWORD error = 0;
    if (full) {
        SetLastError(0x2BAD);
        result = ZNV_CreateFont(context, &description);
        error = GetLastError();
    }
    HFONT fontAfter = context->font;
    for (HFONT font : hoard)
        DeleteObject(font);
    SelectObject(other, otherInitial);
    DeleteDC(other);
    if (!full)
        GTEST_SKIP() << "the platform made " << kLimit << " fonts without failing";

    EXPECT_EQ(result, int32_t(error));
    EXPECT_NE(result, 0);
    EXPECT_NE(result, 1);
    EXPECT_NE(result, -1);
    EXPECT_EQ(fontAfter, nullptr);
    EXPECT_EQ(LoadSavedObject(), saved);
    EXPECT_STREQ(description.faceName, "Liberation Mono");  // matched before the failure

    // Still usable: nothing to restore, and a fresh font is selected.
    EXPECT_EQ(ZNV_CreateFont(context, &description), 0);
    EXPECT_EQ(GetCurrentObject(context->memDC, OBJ_FONT), context->font);
    ZNV_Release(context);
}

}  // namespace
