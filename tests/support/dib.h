// DIB sections for tests that draw through a real device context: a bare
// one of any depth, and a memory DC with a 32-bit top-down one selected.
#ifndef ZNV_TESTS_SUPPORT_DIB_H
#define ZNV_TESTS_SUPPORT_DIB_H

#include <stdint.h>
#include <string.h>

#include <cstring>

#include "platform/platform.h"

// A DIB section of the given size and depth (a negative height is
// top-down), with up to 256 palette colors.
inline HBITMAP MakeDib(int width, int height, int bitCount, void **bits = nullptr, const RGBQUAD *colors = nullptr,
                       int colorCount = 0)
{
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info;
    memset(&info, 0, sizeof info);
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(bitCount);
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = DWORD(colorCount);
    for (int i = 0; i < colorCount; ++i)
        info.colors[i] = colors[i];
    void *ignored = nullptr;
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS, bits ? bits : &ignored,
                            nullptr, 0);
}

// A memory DC with a width x height 32-bit top-down DIB section selected,
// every pixel set to `fill`.
struct DibDC {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    uint32_t *bits = nullptr;
    int width = 0;
    int height = 0;

    DibDC(int w, int h, uint32_t fill = 0) : width(w), height(h)
    {
        void *memory = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = MakeDib(w, -h, 32, &memory);
        bits = static_cast<uint32_t *>(memory);
        if (dc && bitmap)
            previous = SelectObject(dc, bitmap);
        if (bits)
            for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i)
                bits[i] = fill;
    }
    ~DibDC()
    {
        if (dc && previous)
            SelectObject(dc, previous);
        if (bitmap)
            DeleteObject(bitmap);
        if (dc)
            DeleteDC(dc);
    }
    DibDC(const DibDC &) = delete;
    DibDC &operator=(const DibDC &) = delete;

    bool Ready() const { return dc && bitmap && previous && bits; }
    uint32_t At(int x, int y) const { return bits[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};

#endif  // ZNV_TESTS_SUPPORT_DIB_H
