// Decoding the PNGs znv-render writes, for the end-to-end tests.
#ifndef ZNV_TEST_PNG_READ_H
#define ZNV_TEST_PNG_READ_H

#include <stdint.h>

#include <string>
#include <vector>

struct DecodedPng {
    uint32_t width = 0;
    uint32_t height = 0;
    int bitDepth = 0;
    int colorType = 0;          // PNG_COLOR_TYPE_*
    std::vector<uint8_t> rgba;  // expanded to 8-bit RGBA, rows top first

    const uint8_t *At(uint32_t x, uint32_t y) const { return &rgba[4 * (y * width + x)]; }
};

// Reads and fully decodes `path`; false (with `error`) if libpng rejects it.
bool ReadPng(const std::string &path, DecodedPng &png, std::string &error);

#endif
