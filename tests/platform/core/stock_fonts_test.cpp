// The stock fonts, made through the font engine: what GetObjectA tells of
// them, that they ignore deletion, and that a new DC starts with one.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each row goes through the same steps: fetch the handle, read its LOGFONTA, compare the fields,
// then try to delete it. Deletion comes last, so the final type check shows whether the font
// outlived it.
TEST(StockFonts, DescribeThemselvesAsOnWindows)
{
    // A positive height is a cell height and a negative one a character height, so -11 and 12 are
    // different kinds of measure and the sign must be kept.
    struct {
        int index;
        LONG height, width, weight;
        BYTE charSet, pitchAndFamily;
        const char *face;
    } fonts[] = {
        {OEM_FIXED_FONT, 12, 0, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, ""},
        {ANSI_FIXED_FONT, 12, 0, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"},
        {ANSI_VAR_FONT, 12, 0, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"},
        {SYSTEM_FONT, 16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"},
        {DEVICE_DEFAULT_FONT, 16, 0, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"},
        {SYSTEM_FIXED_FONT, 16, 0, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"},
        {DEFAULT_GUI_FONT, -11, 0, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"},
    };
    for (const auto &f : fonts) {
        HGDIOBJ font = GetStockObject(f.index);
        ASSERT_NE(font, nullptr) << f.index;
        // Asking twice must give the same handle: a stock font is one shared object, not a new one
        // per call.
        EXPECT_EQ(GetStockObject(f.index), font) << f.index;
        EXPECT_EQ(GetObjectType(font), DWORD(OBJ_FONT)) << f.index;
        LOGFONTA lf;
        // The 0x55 fill exposes fields GetObjectA leaves unwritten: lfItalic would then read 0x55
        // instead of 0.
        std::memset(&lf, 0x55, sizeof lf);
        ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), int(sizeof lf)) << f.index;
        EXPECT_EQ(lf.lfHeight, f.height) << f.index;
        EXPECT_EQ(lf.lfWidth, f.width) << f.index;
        EXPECT_EQ(lf.lfWeight, f.weight) << f.index;
        EXPECT_EQ(lf.lfEscapement, 0) << f.index;
        EXPECT_EQ(lf.lfItalic, 0) << f.index;
        EXPECT_EQ(lf.lfCharSet, f.charSet) << f.index;
        EXPECT_EQ(lf.lfPitchAndFamily, f.pitchAndFamily) << f.index;
        EXPECT_STREQ(lf.lfFaceName, f.face) << f.index;
        // DeleteObject reports success on a stock font, so only the type check after it can tell
        // that nothing was freed.
        EXPECT_TRUE(DeleteObject(font)) << f.index;
        EXPECT_EQ(GetObjectType(font), DWORD(OBJ_FONT)) << f.index;
    }
}

TEST(StockFonts, ANewDCStartsWithTheSystemFont)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ system = GetStockObject(SYSTEM_FONT);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), system);
    HFONT font = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(SelectObject(dc, font), system);
    // Deleted while selected: it stays whole until it is deselected.
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(GetObjectType(font), DWORD(OBJ_FONT));
    LOGFONTA lf;
    ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), int(sizeof lf));
    EXPECT_EQ(lf.lfHeight, -20);
    TEXTMETRICA metrics;
    // The DC can still measure with the font although its deletion is pending.
    EXPECT_TRUE(GetTextMetricsA(dc, &metrics));
    // Deselecting completes the deletion: the call still returns the old handle, which is dead by
    // the next line.
    EXPECT_EQ(SelectObject(dc, system), font);
    EXPECT_EQ(GetObjectType(font), DWORD(0));
    EXPECT_TRUE(DeleteDC(dc));
}

}  // namespace
