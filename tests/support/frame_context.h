// A context bound to a small frame buffer, with a real font selected into
// its memory DC.
#ifndef ZNV_TESTS_FONT_CONTEXT_H
#define ZNV_TESTS_FONT_CONTEXT_H

#include <string.h>

#include "context/context.h"

// Fills its own bitmap target, then creates the context and the font, stopping at the first step
// that fails; the destructor undoes only what was reached, font first and context last. Ready()
// tells whether each step succeeded, and dc() needs that to be true because it reads through
// context unchecked.
struct FontContext {
    ZNV_Context *context = nullptr;
    ZNV_BitmapTarget target;
    // Room for stride 4 x height 4 pixels of 4 bytes each, 64 in all.
    unsigned char pixels[64];
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;

    FontContext(const char *face, int height)
    {
        memset(&target, 0, sizeof target);
        target.format = 32;
        target.width = 3;
        target.height = 4;
        target.stride = 4;
        target.pixels = pixels;
        context = ZNV_Initialize();
        if (!context || ZNV_SetDevice(context, nullptr, 0, &target, 0) != 0)
            return;
        font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
        if (font)
            previous = SelectObject(context->memDC, font);
    }
    ~FontContext()
    {
        if (context && context->memDC && previous)
            SelectObject(context->memDC, previous);
        if (font)
            DeleteObject(font);
        if (context)
            ZNV_Release(context);
    }
    // A copy would delete the same font and release the same context twice.
    FontContext(const FontContext &) = delete;
    FontContext &operator=(const FontContext &) = delete;

    bool Ready() const { return context && context->memDC && font && previous; }
    HDC dc() const { return context->memDC; }
};

#endif // ZNV_TESTS_FONT_CONTEXT_H
