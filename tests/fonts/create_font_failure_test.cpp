// ZNV_CreateFont when CreateFontA fails. The handle table is filled first,
// so this runs in a program of its own.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fonts/saved_object.h"
#include "support/catalog_fixture.h"

namespace {

TEST(FontCreation, FailedCreationReturnsTheLastError)
{
    FrameContext frame(ZNV_FORMAT_32BPP, 1, 2, 2);
    ZNV_Context *context = frame.context;
    ASSERT_EQ(frame.bound, 0);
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
    HFONT fontAfter = nullptr;
    // Codes that would read as other results, left by some earlier call.
    const DWORD kStale[] = {0, 1, DWORD(-1)};
    std::vector<std::pair<int32_t, DWORD>> staleResults;  // result, code after
    if (full) {
        SetLastError(0x2BAD);
        result = ZNV_CreateFont(context, &description);
        error = GetLastError();
        fontAfter = context->font;
        for (DWORD stale : kStale) {
            SetLastError(stale);
            int32_t again = ZNV_CreateFont(context, &description);
            staleResults.emplace_back(again, GetLastError());
        }
    }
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
    // A failure never reads as success, as "not selected" or as -1: the
    // platform's own code comes back, or ERROR_CAN_NOT_COMPLETE.
    ASSERT_EQ(staleResults.size(), 3u);
    for (const auto &[again, code] : staleResults) {
        SCOPED_TRACE(code);
        if (code == 0 || code == 1 || code == DWORD(-1))
            EXPECT_EQ(again, ERROR_CAN_NOT_COMPLETE);
        else
            EXPECT_EQ(again, int32_t(code));
    }

    // Still usable: nothing to restore, and a fresh font is selected.
    EXPECT_EQ(ZNV_CreateFont(context, &description), 0);
    EXPECT_EQ(GetCurrentObject(context->memDC, OBJ_FONT), context->font);
}

}  // namespace
