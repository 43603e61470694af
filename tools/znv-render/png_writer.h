// PNG output through libpng, never leaving a half-written file behind.
#ifndef ZNV_RENDER_PNG_WRITER_H
#define ZNV_RENDER_PNG_WRITER_H

#include <stdint.h>

#include <string>
#include <vector>

enum class PngType { Palette, Rgb, Rgba };

// One picture, rows top first, packed as libpng wants them for the type.
struct PngImage {
    int32_t width = 0;
    int32_t height = 0;
    PngType type = PngType::Rgb;
    int bitDepth = 8;                  // 1 or 8 for Palette, 8 otherwise
    std::vector<uint8_t> palette;      // red, green, blue for each entry
    std::vector<uint8_t> alpha;        // tRNS: alpha of the first entries
    size_t rowBytes = 0;
    std::vector<uint8_t> pixels;       // height * rowBytes
};

// Writes the image to a temporary file beside `path`, then renames it over
// `path`. On failure no file is left and `error` says what went wrong.
bool WritePngAtomically(const std::string &path, const PngImage &image, std::string &error);

#endif
