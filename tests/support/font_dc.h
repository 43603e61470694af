// A memory DC with one font selected, and the glyph matrices the library
// builds, for tests that ask the platform for glyphs directly.
#ifndef ZNV_TESTS_SUPPORT_FONT_DC_H
#define ZNV_TESTS_SUPPORT_FONT_DC_H

#include <math.h>
#include <stdint.h>

#include <cmath>

#include "platform/platform.h"

struct SelectedFontDC {
    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
    SelectedFontDC(const char *face, int height, int weight = FW_NORMAL, int italic = 0, int width = 0,
                   int escapement = 0)
    {
        dc = CreateCompatibleDC(nullptr);
        font = CreateFontA(height, width, escapement, escapement, weight, DWORD(italic), 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                           0, face);
        previous = SelectObject(dc, font);
    }
    ~SelectedFontDC()
    {
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
    }
    SelectedFontDC(const SelectedFontDC &) = delete;
    SelectedFontDC &operator=(const SelectedFontDC &) = delete;
};

// 16.16 fixed point, truncated toward zero.
inline FIXED Fixed(double v)
{
    int32_t n = (int32_t)(v * 65536.0);
    FIXED f;
    f.fract = (WORD)(n & 0xFFFF);
    f.value = (SHORT)(n >> 16);
    return f;
}

// The MAT2 the library builds for an angle in radians: cos, sin, -sin, cos.
inline MAT2 Rotation(double angle)
{
    MAT2 m;
    m.eM11 = Fixed(cos(angle));
    m.eM12 = Fixed(sin(angle));
    m.eM21 = Fixed(-sin(angle));
    m.eM22 = Fixed(cos(angle));
    return m;
}

// The same for an angle in degrees.
inline MAT2 RotationMatrix(double degrees)
{
    return Rotation(degrees * 3.14159265359 / 180.0);
}

#endif  // ZNV_TESTS_SUPPORT_FONT_DC_H
