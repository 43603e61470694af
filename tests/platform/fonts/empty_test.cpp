// With no font installed at all: fonts can still be made, enumeration
// reports nothing and the metric and glyph calls fail as failures.
#include <gtest/gtest.h>

#include <znvgdi.h>

namespace {

int CALLBACK Count(const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM param)
{
    ++*reinterpret_cast<int *>(param);
    return 1;
}

TEST(NoFonts, NothingToEnumerateAndNoGlyphs)
{
    HDC dc = CreateCompatibleDC(nullptr);
    int reports = 0;
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc, &lf, Count, reinterpret_cast<LPARAM>(&reports), 0);
    EnumFontsA(dc, nullptr, Count, reinterpret_cast<LPARAM>(&reports));
    EXPECT_EQ(reports, 0);
    HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
    ASSERT_NE(font, nullptr);
    LOGFONTA back;
    EXPECT_EQ(GetObjectA(font, sizeof back, &back), 60);
    EXPECT_STREQ(back.lfFaceName, "DejaVu Sans");
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm;
    EXPECT_FALSE(GetTextMetricsA(dc, &tm));
    SIZE size;
    EXPECT_FALSE(GetTextExtentPointA(dc, "A", 1, &size));
    MAT2 m = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm;
    EXPECT_EQ(GetGlyphOutlineA(dc, 'A', GGO_BITMAP, &gm, 0, nullptr, &m), GDI_ERROR);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}

}  // namespace
