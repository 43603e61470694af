// The ink list of a small glyph: made once when the glyph is rasterised,
// so that every draw of it stores its pixels straight from the list.
#include "glyph_ink.h"

#include <algorithm>
#include <cstdint>

namespace znvgdi {

namespace {

// Glyphs up to this many rows (and 256 columns) get a list: the small
// ones, where finding the set bits costs as much as storing them. Taller
// ones would mostly go unused: znv writes glyphs of 24 rows and more in
// 32-bit pixels run by run, and making the list costs every glyph of
// turning text, which is made afresh at each angle.
constexpr uint32_t kInkListRows = 23;
constexpr uint32_t kInkListBits = 256;

}  // namespace

void AppendInkList(std::vector<uint8_t> &bits, DWORD result, const GLYPHMETRICS &metrics)
{
    const uint64_t rows = metrics.gmBlackBoxY;
    const uint64_t rowBytes = ((uint64_t(metrics.gmBlackBoxX) + 31) >> 5) * 4;
    std::vector<uint8_t> whole;
    bool listed = rows > 0 && rows <= kInkListRows && 8 * rowBytes <= kInkListBits && rows * rowBytes <= result &&
                  bits.size() >= result;
    size_t total = 0;
    if (listed) {
        for (uint64_t r = 0; r < rows && listed; ++r) {
            size_t count = 0;
            for (uint64_t b = 0; b < rowBytes; ++b)
                count += size_t(__builtin_popcount(bits[r * rowBytes + b]));
            listed = count <= 255;
            total += count;
        }
    }
    whole.resize(result + (listed ? 3 + rows + total : 1));
    std::copy(bits.begin(), bits.begin() + result, whole.begin());
    uint8_t *out = whole.data() + result;
    if (!listed) {
        *out = 0;
        bits.swap(whole);
        return;
    }
    *out++ = uint8_t(rows);
    *out++ = uint8_t(total);
    *out++ = uint8_t(total >> 8);
    uint8_t *counts = out;
    out += rows;
    // Every glyph under a new matrix is made afresh: the set bits are found
    // a byte at a time, the highest (the lowest index) first.
    for (uint64_t r = 0; r < rows; ++r) {
        const uint8_t *first = out;
        for (uint64_t b = 0; b < rowBytes; ++b)
            for (unsigned byte = bits[r * rowBytes + b]; byte;) {
                const unsigned high = unsigned(__builtin_clz(byte)) - 24;  // 0 for bit 7
                *out++ = uint8_t(8 * b + high);
                byte &= ~(0x80u >> high);
            }
        counts[r] = uint8_t(out - first);
    }
    bits.swap(whole);
}

}  // namespace znvgdi
