// Each test sees its own font set and nothing else: fontconfig on Linux,
// and the prefix made for the set under wine (which adds no fonts of its own
// on a system without wine's font package).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <set>
#include <string>

#include "platform/platform.h"

namespace {

int CALLBACK CollectFace(const LOGFONTA *font, const TEXTMETRICA *, DWORD type, LPARAM param)
{
    auto *faces = reinterpret_cast<std::set<std::string> *>(param);
    faces->insert(std::string(font->lfFaceName) + (type & TRUETYPE_FONTTYPE ? "" : " (not TrueType)"));
    return 1;
}

std::set<std::string> InstalledFaces()
{
    std::set<std::string> faces;
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA query;
    memset(&query, 0, sizeof query);
    query.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc, &query, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
    DeleteDC(dc);
    return faces;
}

TEST(FontSet, OnlyTheSetsFacesAreInstalled)
{
    const char *set = getenv("ZNV_TEST_FONTSET");
    ASSERT_NE(set, nullptr) << "run under ctest: ZNV_TEST_FONTSET names the set";
    std::set<std::string> expected;
    if (!strcmp(set, "standard"))
        expected = {"DejaVu Sans",     "DejaVu Sans Condensed", "DejaVu Sans Mono", "DejaVu Serif",
                    "Liberation Mono", "Liberation Sans",       "Liberation Serif"};
    else
        ASSERT_STREQ(set, "empty");
    EXPECT_EQ(InstalledFaces(), expected);
}

}  // namespace
