// font_fixture.h - a memory DC with one font selected, for the font tests.
#ifndef PLATFORM_FONTS_FONT_FIXTURE_H
#define PLATFORM_FONTS_FONT_FIXTURE_H

#include <znvgdi.h>

#include <cmath>

struct SelectedFontDC {
    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
    SelectedFontDC(const char *face, int height, int weight = FW_NORMAL, int italic = 0, int width = 0,
                   int escapement = 0)
    {
        dc = CreateCompatibleDC(nullptr);
        font = CreateFontA(height, width, escapement, escapement, weight, DWORD(italic), 0, 0, DEFAULT_CHARSET, 0, 0,
                           0, 0, face);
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

// The MAT2 the library builds for an angle: cos, sin, -sin, cos in 16.16,
// truncated toward zero.
inline MAT2 RotationMatrix(double degrees)
{
    double a = degrees * 3.14159265359 / 180.0;
    auto fx = [](double v) {
        LONG l = LONG(v * 65536.0);
        FIXED f;
        f.fract = WORD(l & 0xffff);
        f.value = SHORT(l >> 16);
        return f;
    };
    MAT2 m;
    m.eM11 = fx(std::cos(a));
    m.eM12 = fx(std::sin(a));
    m.eM21 = fx(-std::sin(a));
    m.eM22 = fx(std::cos(a));
    return m;
}

#endif  // PLATFORM_FONTS_FONT_FIXTURE_H
