// A memory DC with a 32-bit top-down DIB section selected, for tests that
// draw through a real device context.
#ifndef ZNV_TESTS_DIB_DC_H
#define ZNV_TESTS_DIB_DC_H

#include <string.h>

#include "platform/platform.h"

struct DibDC {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    void *bits = nullptr;
    int width = 0;
    int height = 0;

    DibDC(int w, int h) : width(w), height(h)
    {
        BITMAPINFO info;
        memset(&info, 0, sizeof info);
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h; // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (dc && bitmap)
            previous = SelectObject(dc, bitmap);
        if (bits)
            memset(bits, 0, static_cast<size_t>(w) * h * 4);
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
};

#endif // ZNV_TESTS_DIB_DC_H
