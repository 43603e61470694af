// The ink list of a small glyph: made once when the glyph is rasterised,
// so that every draw of it stores its pixels straight from the list.
#include "glyph_ink.h"

#include <cstdint>

namespace znvgdi {

namespace {

// Glyphs up to this many rows (and 256 columns) get a list: the small
// ones, where finding the set bits costs as much as storing them.
constexpr uint32_t kInkListRows = 32;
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
    const size_t listBytes = listed ? 3 + rows + total : 1;
    whole.reserve(result + listBytes);
    whole.assign(bits.begin(), bits.begin() + result);
    if (!listed) {
        whole.push_back(0);
        bits.swap(whole);
        return;
    }
    whole.push_back(uint8_t(rows));
    whole.push_back(uint8_t(total));
    whole.push_back(uint8_t(total >> 8));
    const size_t counts = whole.size();
    whole.resize(counts + rows, 0);
    for (uint64_t r = 0; r < rows; ++r)
        for (uint64_t i = 0; i < 8 * rowBytes; ++i)
            if (bits[r * rowBytes + i / 8] & (0x80u >> (i % 8))) {
                ++whole[counts + r];
                whole.push_back(uint8_t(i));
            }
    bits.swap(whole);
}

}  // namespace znvgdi
