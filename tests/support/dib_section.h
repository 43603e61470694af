// core_test_util.h - small helpers for the platform core tests.
#ifndef ZNV_CORE_TEST_UTIL_H
#define ZNV_CORE_TEST_UTIL_H

#include "platform/platform.h"

#include <cstring>

// A DIB section of the given size and depth, with up to four colours.
inline HBITMAP MakeDib(int width, int height, int bitCount, void **bits = nullptr, const RGBQUAD *colours = nullptr,
                       int colourCount = 0)
{
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info;
    std::memset(&info, 0, sizeof info);
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(bitCount);
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = DWORD(colourCount);
    for (int i = 0; i < colourCount; ++i)
        info.colours[i] = colours[i];
    void *ignored = nullptr;
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS, bits ? bits : &ignored,
                            nullptr, 0);
}

#endif  // ZNV_CORE_TEST_UTIL_H
