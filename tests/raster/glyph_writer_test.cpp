// The glyph writer against the exact row-by-row path: random glyphs, rows
// and clips in every format and both directions, written from the bits or
// from an ink list, must leave the same bytes,
// inside the target and out.
#include <gtest/gtest.h>
#include <string.h>

#include <random>
#include <vector>

#include "raster/glyph_writer_p.h"

namespace {

// Bytes a row needs for columns 0 to width inclusive, one pixel more than width. With width 8, the
// 1-bit format needs (8 >> 3) + 1 = 2 bytes and format 4 needs 27.
size_t BytesPerRow(int32_t format, int32_t width)
{
    switch (format) {
    case 1: return (size_t)(width >> 3) + 1;
    case 2: return (size_t)width + 1;
    case 4: return 3 * (size_t)width + 3;
    default: return 4 * ((size_t)width + 1);
    }
}

// The ink list of a glyph's rows as the platform keeps it after a lent
// bitmap: row count, set-bit count (low byte first), each row's count,
// then each set bit's index, row by row; then, with `stores`, the runs of
// set bits as stores of one, two and four pixels (else counts of 0).
std::vector<uint8_t> InkList(const std::vector<uint8_t> &bits, int32_t rows, int32_t rowBytes, bool stores)
{
    std::vector<uint8_t> counts, indices, widths[3];
    auto set = [&](int32_t r, int32_t i) {
        return i < 8 * rowBytes && (bits[(size_t)r * rowBytes + i / 8] & (0x80 >> (i % 8)));
    };
    for (int32_t r = 0; r < rows; ++r) {
        counts.push_back(0);
        for (int32_t i = 0; i < 8 * rowBytes; ++i)
            if (set(r, i)) {
                ++counts.back();
                indices.push_back((uint8_t)i);
            }
        // Runs: four pixels a store while four are left, then the rest
        // covered by one store that may overlap the one before.
        for (int32_t i = 0; i < 8 * rowBytes;) {
            int32_t n = 0;
            while (set(r, i + n))
                ++n;
            for (int32_t k = 0; k < n;) {
                const int32_t left = n - k;
                const int w = left >= 4 ? 2 : left >= 2 ? 1 : (n >= 2 ? 1 : 0);
                const int32_t size = 1 << w;
                const int32_t at = k + size <= n ? i + k : i + n - size;
                widths[w].push_back((uint8_t)r);
                widths[w].push_back((uint8_t)at);
                k += size;
            }
            i += n + 1;
        }
    }
    std::vector<uint8_t> list = {(uint8_t)rows, (uint8_t)indices.size(), (uint8_t)(indices.size() >> 8)};
    list.insert(list.end(), counts.begin(), counts.end());
    list.insert(list.end(), indices.begin(), indices.end());
    for (const std::vector<uint8_t> &w : widths) {
        const size_t n = stores ? w.size() / 2 : 0;
        list.push_back((uint8_t)n);
        list.push_back((uint8_t)(n >> 8));
    }
    for (const std::vector<uint8_t> &w : widths)
        if (stores)
            list.insert(list.end(), w.begin(), w.end());
    return list;
}

TEST(GlyphWriter, SameBytesAsTheRowByRowPath)
{
    const int32_t formats[] = {1, 2, 4, 16, 32};
    const COLORREF colors[] = {0x00112233, 0xAB445566, 0x00FFFFFF};
    const size_t kGuard = 64;
    std::mt19937 random(15);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    int inside = 0;
    for (int n = 0; n < 12000; ++n) {
        const int32_t format = formats[n % 5];
        const bool mirrored = (n / 5) % 2;
        const int32_t width = pick(0, 120);
        const int32_t height = pick(2, 50);
        const size_t rowSpan = BytesPerRow(format, width) + (size_t)pick(0, 3);
        const size_t unit = format == 16 || format == 32 ? 4 : 1;
        const size_t stridedSpan = (rowSpan + unit - 1) / unit * unit;

        // The glyph: 1 to 40 rows of 4, 8 or 12 bytes, of a random density,
        // fill bits included.
        const int32_t rows = pick(1, 40);
        const int32_t rowBytes = 4 * pick(1, 3);
        std::vector<uint8_t> bits((size_t)rows * rowBytes);
        const int density = pick(0, 8);  // eighths; 8 is all ink
        for (uint8_t &byte : bits)
            for (int bit = 0; bit < 8; ++bit)
                if (pick(0, 7) < density)
                    byte |= (uint8_t)(1 << bit);

        // Half the glyphs are placed inside by construction, the others
        // anywhere around the target.
        const int32_t span = 8 * rowBytes;
        const int32_t rowStep = pick(0, 1) ? 1 : -1;
        int32_t column, bottomRow;
        if (n % 4 < 2 && span - 1 <= width && rows <= height - 1) {
            column = pick(0, width - span + 1) + (mirrored ? span - 1 : 0);
            bottomRow = rowStep < 0 ? pick(rows - 1, height - 2) : pick(0, height - 1 - rows);
            ++inside;
        } else {
            column = pick(-span - 8, width + span + 8);
            bottomRow = pick(-rows - 4, height + rows + 4);
        }

        ZNV_BitmapTarget target;
        memset(&target, 0, sizeof target);
        target.format = format;
        target.width = width;
        target.height = height;
        target.stride = (int32_t)(stridedSpan / unit);
        std::vector<uint8_t> before(2 * kGuard + stridedSpan * (size_t)height);
        for (uint8_t &byte : before)
            byte = (uint8_t)pick(0, 255);
        std::vector<uint8_t> fast = before;
        std::vector<uint8_t> exact = before;
        const COLORREF color = colors[n % 3];
        const bool topFirst = pick(0, 1);
        const GlyphImage glyph = {bits.data(), rows, rowBytes, bottomRow, rowStep, column, topFirst, nullptr};
        // The same glyph with its ink list: stored from the list inside, the
        // bits past an edge.
        const std::vector<uint8_t> ink = InkList(bits, rows, rowBytes, n % 3 != 0);
        GlyphImage listed = glyph;
        listed.ink = ink.data();
        std::vector<uint8_t> fromList = before;

        target.pixels = fast.data() + kGuard;
        RasterState state = PrepareRaster(&target, mirrored ? 1 : 0, color);
        WriteGlyph(&state, &glyph);
        target.pixels = exact.data() + kGuard;
        state = PrepareRaster(&target, mirrored ? 1 : 0, color);
        WriteGlyphByRows(&state, &glyph);
        target.pixels = fromList.data() + kGuard;
        state = PrepareRaster(&target, mirrored ? 1 : 0, color);
        WriteGlyph(&state, &listed);

        ASSERT_EQ(fast, exact) << "case " << n << ": format " << format << (mirrored ? " mirrored" : "") << ", width "
                               << width << ", height " << height << ", glyph " << rows << "x" << rowBytes
                               << " at column " << column << " row " << bottomRow << " step " << rowStep
                               << (topFirst ? ", top row first" : "");
        ASSERT_EQ(fromList, exact) << "case " << n << " from the ink list: format " << format
                                   << (mirrored ? " mirrored" : "") << ", glyph " << rows << "x" << rowBytes
                                   << " at column " << column << " row " << bottomRow << " step " << rowStep
                                   << (topFirst ? ", top row first" : "");
    }
    EXPECT_GT(inside, 1500);  // the fast path had its share
}

}  // namespace
