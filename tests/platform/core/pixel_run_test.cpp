// SetPixel inside a pixel run (znvgdi_BeginPixelRun .. EndPixelRun, as the
// device row writer brackets each row) does exactly what it does alone:
// same results, same bytes, same failures and last-error codes.
#include "support/dib.h"

#include <gtest/gtest.h>
#include <znvgdi_private.h>

#include <cstring>
#include <vector>

namespace {

const RGBQUAD kColors[4] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}};
const COLORREF kAsked[] = {0x123456, 0xFFFFFF, 0x0000F0, 0x02123456, 0x01000002, 0x10FF0002, 0x7F7F7F};

TEST(PixelRun, SameResultsAndBytesAsLoneSetPixel)
{
    for (int bitCount : {1, 4, 8, 16, 24, 32}) {
        for (int height : {-3, 3}) {  // top-down and bottom-up rows
            SCOPED_TRACE(std::to_string(bitCount) + " bits, height " + std::to_string(height));
            HDC lone = CreateCompatibleDC(nullptr), run = CreateCompatibleDC(nullptr);
            void *loneBits = nullptr, *runBits = nullptr;
            int colors = bitCount <= 8 ? 4 : 0;
            HBITMAP a = MakeDib(9, height, bitCount, &loneBits, kColors, colors);
            HBITMAP b = MakeDib(9, height, bitCount, &runBits, kColors, colors);
            ASSERT_TRUE(a && b);
            HGDIOBJ oldA = SelectObject(lone, a), oldB = SelectObject(run, b);
            std::vector<COLORREF> expected, got;
            for (int y = -1; y <= 3; ++y)
                for (int x = -1; x <= 9; ++x)
                    expected.push_back(SetPixel(lone, x, y, kAsked[size_t(x + y + 2) % 7]));
            for (int y = -1; y <= 3; ++y) {
                znvgdi_BeginPixelRun(run);
                for (int x = -1; x <= 9; ++x)
                    got.push_back(SetPixel(run, x, y, kAsked[size_t(x + y + 2) % 7]));
                znvgdi_EndPixelRun();
            }
            EXPECT_EQ(got, expected);
            size_t bytes = size_t((9 * bitCount + 31) / 32 * 4) * 3;
            EXPECT_EQ(memcmp(loneBits, runBits, bytes), 0);
            SelectObject(lone, oldA);
            SelectObject(run, oldB);
            DeleteObject(a);
            DeleteObject(b);
            DeleteDC(lone);
            DeleteDC(run);
        }
    }
}

TEST(PixelRun, OtherDCsStockBitmapsAndBadHandles)
{
    HDC dc = CreateCompatibleDC(nullptr), other = CreateCompatibleDC(nullptr);
    void *bits = nullptr;
    HBITMAP dib = MakeDib(4, 4, 32, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, dib);
    // A run on the DC, a SetPixel on another one (its stock 1x1 bitmap)
    // meanwhile: each as alone.
    znvgdi_BeginPixelRun(dc);
    EXPECT_EQ(SetPixel(dc, 1, 1, 0x123456), COLORREF(0x123456));
    EXPECT_EQ(SetPixel(other, 0, 0, 0xFFFFFF), COLORREF(0xFFFFFF));
    znvgdi_EndPixelRun();
    EXPECT_EQ(GetPixel(dc, 1, 1), COLORREF(0x123456));
    // A run on a DC with the stock bitmap, and one on a dead handle.
    znvgdi_BeginPixelRun(other);
    EXPECT_EQ(SetPixel(other, 0, 0, 0), COLORREF(0));
    znvgdi_EndPixelRun();
    HDC dead = CreateCompatibleDC(nullptr);
    DeleteDC(dead);
    SetLastError(1234);
    znvgdi_BeginPixelRun(dead);
    EXPECT_EQ(GetLastError(), 1234u);  // the run alone sets no error
    EXPECT_EQ(SetPixel(dead, 0, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    znvgdi_EndPixelRun();
    // After the run the DC is unlocked: other calls work.
    EXPECT_EQ(SetTextColor(dc, 0x00FF00), COLORREF(0));
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    DeleteDC(other);
}

}  // namespace
