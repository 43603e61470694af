// SetPixel and GetPixel on DIB sections and on a new DC's stock bitmap.
#include "support/dib.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Black, white, red and blue, as a DIB color table.
const RGBQUAD kColors[4] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}};

struct Depth {
    int bitCount;
    // SetPixel's result (and then GetPixel's) for each color of kAsked.
    COLORREF results[8];
};

const COLORREF kAsked[8] = {0x123456, 0xFFFFFF, 0x0000F0, 0x00E000, 0x02123456, 0x01000002, 0x808080, 0x7F7F7F};

// What Windows (gdi32 under wine) gives: exact colors at 24 and 32 bits,
// 5-5-5 at 16, the nearest color-table entry at 1, 4 and 8;
// PALETTERGB is plain RGB, PALETTEINDEX(2) the default palette's dark green.
const Depth kDepths[] = {
    {32, {0x123456, 0xFFFFFF, 0x0000F0, 0x00E000, 0x123456, 0x008000, 0x808080, 0x7F7F7F}},
    {24, {0x123456, 0xFFFFFF, 0x0000F0, 0x00E000, 0x123456, 0x008000, 0x808080, 0x7F7F7F}},
    {16, {0x103152, 0xFFFFFF, 0x0000F7, 0x00E700, 0x103152, 0x008400, 0x848484, 0x7B7B7B}},
    {8, {0x000000, 0xFFFFFF, 0x0000FF, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0x000000}},
    {4, {0x000000, 0xFFFFFF, 0x0000FF, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0x000000}},
    {1, {0x000000, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0x000000}},
};

TEST(Pixels, EachDepthStoresTheNearestColor)
{
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Depth &depth : kDepths) {
        void *bits = nullptr;
        HBITMAP dib = MakeDib(5, 3, depth.bitCount, &bits, kColors, depth.bitCount <= 8 ? 4 : 0);
        ASSERT_NE(dib, nullptr) << depth.bitCount;
        HGDIOBJ previous = SelectObject(dc, dib);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(SetPixel(dc, 1, 0, kAsked[i]), depth.results[i])
                << depth.bitCount << " bits, " << std::hex << kAsked[i];
            EXPECT_EQ(GetPixel(dc, 1, 0), depth.results[i]) << depth.bitCount << " bits, " << std::hex << kAsked[i];
        }
        // Other pixels are untouched (the memory starts zeroed).
        EXPECT_EQ(GetPixel(dc, 0, 0), SetPixel(dc, 4, 2, 0)) << depth.bitCount;
        SelectObject(dc, previous);
        DeleteObject(dib);
    }
    DeleteDC(dc);
}

// Where pixel (x, y) lands in memory: bottom-up and top-down rows, and the
// leftmost pixel in the high bits of a byte.
TEST(Pixels, MemoryLayout)
{
    HDC dc = CreateCompatibleDC(nullptr);
    struct {
        int height, bitCount, x, y;
        size_t byte;
        uint8_t value;
    } cases[] = {
        {3, 32, 0, 0, 2 * 20 + 0, 0x12},                            // bottom-up: y 0 is the last row; blue first
        {-3, 32, 0, 0, 0, 0x12},                                    // top-down
        {-3, 32, 2, 1, 20 + 8 + 2, 0x56},                           // red comes third
        {-3, 24, 1, 2, 2 * 16 + 3, 0x12}, {-3, 16, 1, 0, 2, 0xC2},  // 0x123456 -> 5-5-5 0x28C2, little-endian
        {-2, 1, 0, 1, 4, 0x80},           {-2, 1, 4, 0, 0, 0x08},
        {-2, 4, 1, 0, 0, 0x01},  // white is entry 1, in the low nibble
        {-2, 8, 2, 1, 8 + 2, 0x01},
    };
    for (const auto &c : cases) {
        void *bits = nullptr;
        HBITMAP dib = MakeDib(5, c.height, c.bitCount, &bits, kColors, c.bitCount <= 8 ? 4 : 0);
        ASSERT_NE(dib, nullptr);
        HGDIOBJ previous = SelectObject(dc, dib);
        SetPixel(dc, c.x, c.y, c.bitCount <= 8 ? 0xFFFFFF : 0x123456);
        EXPECT_EQ(static_cast<const uint8_t *>(bits)[c.byte], c.value)
            << c.bitCount << " bits, height " << c.height << ", (" << c.x << ", " << c.y << ")";
        SelectObject(dc, previous);
        DeleteObject(dib);
    }
    DeleteDC(dc);
}

TEST(Pixels, ClippedToTheBitmap)
{
    HDC dc = CreateCompatibleDC(nullptr);
    void *bits = nullptr;
    HBITMAP dib = MakeDib(3, 2, 32, &bits);
    HGDIOBJ previous = SelectObject(dc, dib);
    const uint8_t *memory = static_cast<const uint8_t *>(bits);
    std::vector<uint8_t> before(memory, memory + 3 * 2 * 4);
    const int outside[][2] = {{3, 0}, {0, 2}, {-1, 0}, {0, -1}, {1000000, 1}, {-2147483647 - 1, 0}};
    for (const auto &p : outside) {
        EXPECT_EQ(GetPixel(dc, p[0], p[1]), CLR_INVALID) << p[0] << ", " << p[1];
        COLORREF set = SetPixel(dc, p[0], p[1], 0x123456);
#ifndef _WIN32
        // Windows documents -1 for a pixel outside; wine returns the color.
        EXPECT_EQ(set, CLR_INVALID) << p[0] << ", " << p[1];
#else
        (void)set;
#endif
    }
    EXPECT_EQ(std::vector<uint8_t>(memory, memory + before.size()), before);
    EXPECT_EQ(GetPixel(dc, 2, 1), COLORREF(0));
    SelectObject(dc, previous);
    DeleteObject(dib);
    DeleteDC(dc);
}

TEST(Pixels, ColorIndices)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP rgb = MakeDib(2, 1, 32);
    HGDIOBJ previous = SelectObject(dc, rgb);
    // PALETTEINDEX names the default palette (out of range: black); bit 24
    // alone decides that, so 0xFF123456 is index 0x3456.
    struct {
        COLORREF asked, result;
    } cases[] = {
        {0x01000009, 0xF0CAA6}, {0x01000013, 0xFFFFFF}, {0x01000014, 0}, {0xFF123456, 0}, {0x04123456, 0x123456}};
    for (const auto &c : cases)
        EXPECT_EQ(SetPixel(dc, 0, 0, c.asked), c.result) << std::hex << c.asked;
    // The twenty colours of the default palette, every one: the sixteen of
    // the VGA and the four between (money green, sky blue, cream, medium
    // gray).
    const COLORREF defaultPalette[20] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
        RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),
        RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),
        RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255),
    };
    for (unsigned index = 0; index < 20; ++index) {
        EXPECT_EQ(SetPixel(dc, 1, 0, 0x01000000u | index), defaultPalette[index]) << index;
        EXPECT_EQ(GetPixel(dc, 1, 0), defaultPalette[index]) << index;
    }
    SelectObject(dc, previous);
    DeleteObject(rgb);

    // DIBINDEX names an entry of the bitmap's own table.
    HBITMAP mono = MakeDib(2, 1, 1, nullptr, kColors, 2);
    SelectObject(dc, mono);
    EXPECT_EQ(SetPixel(dc, 1, 0, 0x10FF0001), COLORREF(0xFFFFFF));
    EXPECT_EQ(GetPixel(dc, 1, 0), COLORREF(0xFFFFFF));
    EXPECT_EQ(SetPixel(dc, 1, 0, 0x10FF0005), COLORREF(0));
    SelectObject(dc, previous);
    DeleteObject(mono);
    DeleteDC(dc);
}

// Equal distances go to the first entry.
TEST(Pixels, TiesGoToTheFirstEntry)
{
    HDC dc = CreateCompatibleDC(nullptr);
    const RGBQUAD redBlue[2] = {{0, 0, 255, 0}, {255, 0, 0, 0}};
    HBITMAP dib = MakeDib(8, 1, 1, nullptr, redBlue, 2);
    HGDIOBJ previous = SelectObject(dc, dib);
    EXPECT_EQ(SetPixel(dc, 0, 0, 0x000000), COLORREF(0x0000FF));
    EXPECT_EQ(SetPixel(dc, 0, 0, 0xFF0000), COLORREF(0xFF0000));
    EXPECT_EQ(SetPixel(dc, 0, 0, 0x00FF00), COLORREF(0x0000FF));
    SelectObject(dc, previous);
    DeleteObject(dib);
    DeleteDC(dc);
}

TEST(Pixels, TheStockBitmapOfANewDC)
{
    HDC dc = CreateCompatibleDC(nullptr);
    struct {
        COLORREF asked, result;
    } cases[] = {{0x0000FF, 0}, {0xFFFFFF, 0xFFFFFF}, {0x000000, 0}, {0x808080, 0xFFFFFF},
                 {0x7F7F7F, 0}, {0xFEFEFE, 0xFFFFFF}, {0x123456, 0}, {0x02FFFFFF, 0xFFFFFF}};
    for (const auto &c : cases) {
        EXPECT_EQ(SetPixel(dc, 0, 0, c.asked), c.result) << std::hex << c.asked;
        EXPECT_EQ(GetPixel(dc, 0, 0), c.result) << std::hex << c.asked;
    }
    EXPECT_EQ(GetPixel(dc, 1, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 0, 1), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
    DeleteDC(dc);
}

}  // namespace

namespace {

// BI_BITFIELDS: channels of any width where the masks put them.
TEST(Pixels, ChannelMasks)
{
    struct {
        int bitCount;
        DWORD masks[3];
        COLORREF asked, result;
        uint32_t memory;
    } cases[] = {
        {16, {0xF800, 0x07E0, 0x001F}, 0x123456, 0x103452, 0x51A2},  // 5-6-5
        {16, {0xF800, 0x07E0, 0x001F}, 0x808080, 0x848284, 0x8410},
        {16, {0x0F00, 0x00F0, 0x000F}, 0x123456, 0x113355, 0x0531},  // 4-4-4: bits repeat
        {32, {0x0000FF, 0x00FF00, 0xFF0000}, 0x123456, 0x123456, 0x123456},
        {32, {0x3FF00000, 0x000FFC00, 0x000003FF}, 0x123456, 0x123456, 0x15834048},  // 10-10-10
    };
    HDC dc = CreateCompatibleDC(nullptr);
    for (const auto &c : cases) {
        struct {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } info;
        std::memset(&info, 0, sizeof info);
        info.header.biSize = sizeof info.header;
        info.header.biWidth = 2;
        info.header.biHeight = -1;
        info.header.biPlanes = 1;
        info.header.biBitCount = WORD(c.bitCount);
        info.header.biCompression = 3;  // BI_BITFIELDS
        std::memcpy(info.masks, c.masks, sizeof info.masks);
        void *bits = nullptr;
        HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS, &bits, nullptr,
                                       0);
        ASSERT_NE(dib, nullptr) << std::hex << c.masks[0];
        HGDIOBJ previous = SelectObject(dc, dib);
        EXPECT_EQ(SetPixel(dc, 1, 0, c.asked), c.result) << std::hex << c.masks[0] << " " << c.asked;
        EXPECT_EQ(GetPixel(dc, 1, 0), c.result) << std::hex << c.masks[0] << " " << c.asked;
        uint32_t stored = 0;
        std::memcpy(&stored, static_cast<uint8_t *>(bits) + c.bitCount / 8, size_t(c.bitCount / 8));
        EXPECT_EQ(stored, c.memory) << std::hex << c.masks[0] << " " << c.asked;
        SelectObject(dc, previous);
        DeleteObject(dib);
    }
    // Masks that are missing, or on a depth that takes none, fail.
    struct {
        int bitCount;
        DWORD masks[3];
    } refused[] = {{16, {0, 0, 0}}, {24, {0xFF0000, 0xFF00, 0xFF}}, {8, {0xFF0000, 0xFF00, 0xFF}}};
    for (const auto &r : refused) {
        struct {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } info;
        std::memset(&info, 0, sizeof info);
        info.header.biSize = sizeof info.header;
        info.header.biWidth = 2;
        info.header.biHeight = 1;
        info.header.biPlanes = 1;
        info.header.biBitCount = WORD(r.bitCount);
        info.header.biCompression = 3;
        std::memcpy(info.masks, r.masks, sizeof info.masks);
        void *bits = nullptr;
        EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS, &bits, nullptr, 0),
                  nullptr)
            << r.bitCount;
    }
    DeleteDC(dc);
}

}  // namespace
