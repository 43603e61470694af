// A frame buffer and a font description for robustness tests.
#ifndef ZNV_TEST_SCENE_H
#define ZNV_TEST_SCENE_H

#include <string.h>

#include <cstdint>
#include <string>
#include <vector>

#include "znv.h"

// Supplies the in-memory inputs of a draw: a zeroed frame buffer whose target points into its own
// pixel vector, so a copied Canvas would still draw into the original's buffer, and zero-filled
// font and request records with a few fields set.
struct Canvas {
    ZNV_BitmapTarget target;
    std::vector<uint32_t> pixels;

    Canvas(int width, int height)
        : pixels(size_t(width + 1) * size_t(height), 0u)
    {
        memset(&target, 0, sizeof target);
        target.format = ZNV_FORMAT_32BPP;
        target.width = width;
        target.height = height;
        target.stride = width + 1;
        target.pixels = pixels.data();
    }
    size_t ink() const
    {
        size_t count = 0;
        for (uint32_t p : pixels)
            count += p != 0;
        return count;
    }
};

inline ZNV_FontDesc MakeFont(const char *face, int32_t height)
{
    ZNV_FontDesc font;
    memset(&font, 0, sizeof font);
    font.height = height;
    font.weight = 400;
    // The zero fill and the size less one keep a name that is cut short terminated.
    strncpy(font.faceName, face, sizeof font.faceName - 1);
    return font;
}

inline ZNV_TextRequest MakeRequest(const std::string &text, uint32_t color, int32_t direction = 0)
{
    ZNV_TextRequest request;
    memset(&request, 0, sizeof request);
    // Borrowed from the caller: text must outlive the request and stay unmodified.
    request.text = text.c_str();
    request.length = int32_t(text.size());
    request.textColor = color;
    request.bkColor = 0x00FFFFFF;
    request.bkMode = 1;
    request.direction = direction;
    return request;
}

#endif
