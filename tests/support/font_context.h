// A context bound to a small frame buffer, with a real font selected into
// its memory DC.
#ifndef ZNV_TESTS_SUPPORT_FONT_CONTEXT_H
#define ZNV_TESTS_SUPPORT_FONT_CONTEXT_H

#include "context/context.h"
#include "support/frame_buffer.h"

// Adds a GDI font to the base, which has already created and bound the context when this
// constructor runs. The base destructor runs last, so the font leaves the DC before the context is
// released. dc() reads through context unchecked and needs Ready() to be true first.
struct FontContext : FrameContext {
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;

    FontContext(const char *face, int height) : FrameContext(ZNV_FORMAT_32BPP, 3, 4, 4)
    {
        if (!context || bound != 0)
            return;
        font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH, face);
        if (font)
            previous = SelectObject(context->memDC, font);
    }
    ~FontContext()
    {
        // GDI does not delete a font that is still selected into a DC, so the earlier object goes
        // back first.
        if (context && context->memDC && previous)
            SelectObject(context->memDC, previous);
        if (font)
            DeleteObject(font);
    }

    bool Ready() const { return context && context->memDC && font && previous; }
    HDC dc() const { return context->memDC; }
};

#endif  // ZNV_TESTS_SUPPORT_FONT_CONTEXT_H
