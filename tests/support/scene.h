// A frame buffer of exactly the memory a draw may reach, and a text
// request, for the robustness tests.
#ifndef ZNV_TESTS_SUPPORT_SCENE_H
#define ZNV_TESTS_SUPPORT_SCENE_H

#include <string.h>

#include <cstdint>
#include <string>
#include <vector>

#include "znv.h"
#include "platform/platform.h"
#include "support/font_desc.h"

// Pixel memory of exactly the rows and columns a draw may reach: rows
// 0..height-2 and columns 0..width, in any of the five formats.
struct Canvas {
    ZNV_BitmapTarget target;
    std::vector<uint8_t> pixels;

    Canvas(int width, int height, int32_t format = ZNV_FORMAT_32BPP)
    {
        memset(&target, 0, sizeof target);
        target.format = format;
        target.width = width;
        target.height = height;
        target.stride = format == 1 ? (width >> 3) + 1 : format == 4 ? 3 * width + 3 : width + 1;
        pixels.assign(size_t(target.stride) * size_t(height - 1) * unit(), 0);
        target.pixels = pixels.data();
    }
    size_t unit() const { return target.format == 16 || target.format == 32 ? 4 : 1; }
    void clear() { std::fill(pixels.begin(), pixels.end(), uint8_t(0)); }
    // Units (bytes, or words for the 32-bit formats) that are not zero.
    size_t ink() const
    {
        size_t count = 0;
        for (size_t i = 0; i < pixels.size(); i += unit()) {
            bool set = false;
            for (size_t j = 0; j < unit(); ++j)
                set = set || pixels[i + j] != 0;
            count += set;
        }
        return count;
    }
};

inline ZNV_TextRequest MakeRequest(const std::string &text, uint32_t color, int32_t direction = 0)
{
    ZNV_TextRequest request;
    memset(&request, 0, sizeof request);
    request.text = text.c_str();
    request.length = int32_t(text.size());
    request.textColor = color;
    request.bkColor = 0x00FFFFFF;
    request.bkMode = 1;
    request.direction = direction;
    return request;
}

// The request keeps a pointer to the text: no temporaries.
ZNV_TextRequest MakeRequest(std::string &&text, uint32_t color, int32_t direction = 0) = delete;

#endif
