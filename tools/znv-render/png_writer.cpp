/*
 * Builds a whole PNG file in memory from one picture. EncodePng appends the signature and header,
 * the palette chunks if the type has them, the compressed rows and the end marker, in that order,
 * because a PNG reader depends on it. Pixel data passes from FilteredRows, which adds a filter
 * byte to each row, through zlib into a single IDAT chunk. Chunk frames each piece and relies on
 * Put32 for its numbers. No state outlives a call.
 */
#include "png_writer.h"

#include <stdlib.h>
#include <string.h>
#include <zlib.h>

namespace {

// PNG numbers are big-endian, so the high byte goes first whatever the host's order: 13 becomes 00
// 00 00 0D.
void Put32(std::string &out, uint32_t v)
{
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    out.append(bytes, 4);
}

void Chunk(std::string &out, const char type[4], const uint8_t *data, size_t size)
{
    // The length counts the data alone, while the CRC below covers the type and the data, hence
    // size + 4 there.
    Put32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.append(type, 4);
    if (size)
        out.append(reinterpret_cast<const char *>(data), size);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(out.data() + start), static_cast<uInt>(size + 4));
    Put32(out, static_cast<uint32_t>(crc));
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. With a=10,
// b=20, c=15 the estimate is 15, the distances are 5, 5 and 0, and c wins. Ties must go to a, then
// b, since the decoder repeats the same choice.
uint8_t Paeth(int a, int b, int c)
{
    const int p = a + b - c, pa = abs(p - a), pb = abs(p - b), pc = abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Each row with its filter byte. Palette rows stay unfiltered, as filters
// do not help indexes; true-color rows take the filter whose bytes have
// the smallest sum as signed values, the usual choice.
std::vector<uint8_t> FilteredRows(const PngImage &image)
{
    const size_t stride = image.rowBytes, pixel = image.type == PngType::Rgba ? 4 : 3;
    std::vector<uint8_t> out;
    out.reserve((stride + 1) * static_cast<size_t>(image.height));
    std::vector<uint8_t> trial[5];
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t *row = image.pixels.data() + static_cast<size_t>(y) * stride;
        // The first row has no row above it, so its upper neighbours count as 0, as do the left
        // neighbours of the first pixel.
        const uint8_t *up = y ? row - stride : nullptr;
        if (image.type == PngType::Palette) {
            out.push_back(0);
            out.insert(out.end(), row, row + stride);
            continue;
        }
        size_t best = 0;
        unsigned long bestSum = ~0ul;
        for (int f = 0; f < 5; ++f) {
            std::vector<uint8_t> &t = trial[f];
            t.resize(stride);
            unsigned long sum = 0;
            for (size_t i = 0; i < stride; ++i) {
                const int a = i >= pixel ? row[i - pixel] : 0, b = up ? up[i] : 0,
                          c = (up && i >= pixel) ? up[i - pixel] : 0;
                const int predicted = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : Paeth(a, b, c);
                // The difference wraps modulo 256 and the decoder adds it back the same way: 5 -
                // 10 is stored as 251, which the sum counts as 5.
                t[i] = static_cast<uint8_t>(row[i] - predicted);
                sum += t[i] < 128 ? t[i] : 256 - t[i];
            }
            // The strict comparison keeps the lowest filter number on a tie.
            if (sum < bestSum)
                bestSum = sum, best = static_cast<size_t>(f);
        }
        out.push_back(static_cast<uint8_t>(best));
        out.insert(out.end(), trial[best].begin(), trial[best].end());
    }
    return out;
}

}  // namespace

bool EncodePng(const PngImage &image, std::string &png, std::string &error)
{
    png.assign("\x89PNG\r\n\x1a\n", 8);
    uint8_t header[13];
    const uint32_t w = static_cast<uint32_t>(image.width), h = static_cast<uint32_t>(image.height);
    const uint8_t colorType = image.type == PngType::Palette ? 3 : image.type == PngType::Rgb ? 2 : 6;
    const uint8_t fields[13] = {static_cast<uint8_t>(w >> 24),
                                static_cast<uint8_t>(w >> 16),
                                static_cast<uint8_t>(w >> 8),
                                static_cast<uint8_t>(w),
                                static_cast<uint8_t>(h >> 24),
                                static_cast<uint8_t>(h >> 16),
                                static_cast<uint8_t>(h >> 8),
                                static_cast<uint8_t>(h),
                                static_cast<uint8_t>(image.bitDepth),
                                colorType,
                                0,
                                0,
                                0};
    memcpy(header, fields, sizeof header);
    Chunk(png, "IHDR", header, sizeof header);
    if (image.type == PngType::Palette) {
        // PLTE must come before tRNS, and both before IDAT. The alpha list may be shorter than the
        // palette; entries beyond it are opaque.
        Chunk(png, "PLTE", image.palette.data(), image.palette.size());
        if (!image.alpha.empty())
            Chunk(png, "tRNS", image.alpha.data(), image.alpha.size());
    }

    const std::vector<uint8_t> raw = FilteredRows(image);
    z_stream z;
    // Zeroed allocator fields make zlib use its default allocator.
    memset(&z, 0, sizeof z);
    if (deflateInit(&z, 9) != Z_OK) {
        error = "cannot encode: zlib could not start";
        return false;
    }
    // With room for the deflateBound size, one deflate call with Z_FINISH can take all the input,
    // so no loop is needed; any result but Z_STREAM_END is a failure.
    std::vector<uint8_t> packed(deflateBound(&z, static_cast<uLong>(raw.size())));
    z.next_in = const_cast<Bytef *>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&z, Z_FINISH);
    const size_t size = packed.size() - z.avail_out;
    deflateEnd(&z);
    if (result != Z_STREAM_END) {
        error = "cannot encode: zlib failed";
        return false;
    }
    Chunk(png, "IDAT", packed.data(), size);
    Chunk(png, "IEND", nullptr, 0);
    return true;
}
