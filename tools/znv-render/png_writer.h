// PNG encoding over zlib: palette, RGB and RGBA pictures, 8 bits a
// channel or 1 and 8 bits a palette index.
#ifndef ZNV_RENDER_PNG_WRITER_H
#define ZNV_RENDER_PNG_WRITER_H

#include <stdint.h>

#include <string>
#include <vector>

enum class PngType { Palette, Rgb, Rgba };

// One picture, rows top first, packed as PNG stores them for the type.
struct PngImage {
    int32_t width = 0;
    int32_t height = 0;
    PngType type = PngType::Rgb;
    int bitDepth = 8;              // 1 or 8 for Palette, 8 otherwise
    std::vector<uint8_t> palette;  // red, green, blue for each entry
    std::vector<uint8_t> alpha;    // tRNS: alpha of the first entries
    size_t rowBytes = 0;
    std::vector<uint8_t> pixels;  // height * rowBytes
};

// The whole PNG file in `png`. False only when zlib fails (out of memory).
bool EncodePng(const PngImage &image, std::string &png, std::string &error);

#endif
