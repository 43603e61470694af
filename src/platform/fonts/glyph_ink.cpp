// The ink list of a small glyph: made once when the glyph is rasterised,
// so that every draw of it stores its pixels straight from the list.
#include "glyph_ink.h"

#include <algorithm>
#include <cstdint>

namespace znvgdi {

namespace {

// A shared glyph, drawn again and again, gets its list and stores up to
// this many rows: stores beat the writer's runs for the taller ones too,
// and a call's kept copies write it by offsets. A glyph that a draw alone
// uses (turning text, made afresh at each angle) gets no list: the draw
// stores it bit by bit, or makes the offsets of its call's copy from the
// bits, and listing them first would cost about as much again.
constexpr uint32_t kInkListRows = 64;
constexpr uint32_t kInkListBits = 256;

// The stores of 32-bit pixels that cover a glyph's set bits, by width: one
// pixel, two, four. Each store is (row from the top, first bit); with
// null lists they are only counted.
struct Stores {
    size_t count[3] = {0, 0, 0};
    uint8_t *list[3] = {nullptr, nullptr, nullptr};

    void Add(int width, uint8_t t, unsigned first)
    {
        if (list[width]) {
            list[width][2 * count[width]] = t;
            list[width][2 * count[width] + 1] = uint8_t(first);
        }
        ++count[width];
    }
};

// 32 bits of a row from `p`, bit 31 the first pixel (bit 7 of p[0]).
inline uint32_t RowWord(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The runs of set bits of one row as stores: a run of three is two
// overlapping stores of two, one of four or more is stores of four, the
// last one overlapping the one before it.
// The first bit from i on (bit 0 is bit 7 of the row's first byte) that is
// set (or, with `clear`, clear); `bits` when there is none.
unsigned NextBit(const uint8_t *row, unsigned bits, unsigned i, bool clear)
{
    while (i < bits) {
        uint32_t word = RowWord(row + 4 * (i >> 5));
        if (clear)
            word = ~word;
        word &= 0xFFFFFFFFu >> (i & 31);
        if (word)
            return (i & ~31u) + unsigned(__builtin_clz(word));
        i = (i & ~31u) + 32;
    }
    return bits;
}

void RowStores(const uint8_t *row, uint64_t rowBytes, uint8_t t, Stores &stores)
{
    const unsigned bits = unsigned(8 * rowBytes);
    for (unsigned i = NextBit(row, bits, 0, false); i < bits;) {
        const unsigned end = NextBit(row, bits, i, true);
        const unsigned n = end - i;
        if (n == 1) {
            stores.Add(0, t, i);
        } else if (n <= 3) {
            stores.Add(1, t, i);
            if (n == 3)
                stores.Add(1, t, i + 1);
        } else {
            unsigned k = i;
            for (; k + 4 <= i + n; k += 4)
                stores.Add(2, t, k);
            if (k < i + n)
                stores.Add(2, t, i + n - 4);
        }
        i = NextBit(row, bits, end, false);
    }
}

void GlyphStores(const uint8_t *bits, uint64_t rows, uint64_t rowBytes, Stores &stores)
{
    for (uint64_t r = 0; r < rows; ++r)
        RowStores(bits + r * rowBytes, rowBytes, uint8_t(r), stores);
}

// Stores pay over one a pixel only where they are fewer by this much:
// below it, the per-pixel list is the faster (its entries are smaller).
constexpr size_t kStoresPerPixelsSixteenths = 8;

// The set bits of a 32-bit word, without the population-count instruction
// that the baseline x86 builds lack (the compiler calls libgcc for it).
inline unsigned SetBits(uint32_t x)
{
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return (x * 0x01010101u) >> 24;
}

}  // namespace

void MakeInkedBits(const uint8_t *bitmap, DWORD result, const GLYPHMETRICS &metrics, bool shared,
                   std::vector<uint8_t> &out)
{
    const uint64_t rows = metrics.gmBlackBoxY;
    const uint64_t rowBytes = ((uint64_t(metrics.gmBlackBoxX) + 31) >> 5) * 4;
    bool listed = shared && rows > 0 && rows <= kInkListRows && 8 * rowBytes <= kInkListBits &&
                  rows * rowBytes <= result;
    // Each row's count, a word at a time (rows are whole words).
    uint8_t rowCounts[kInkListRows];
    size_t total = 0;
    for (uint64_t r = 0; listed && r < rows; ++r) {
        unsigned count = 0;
        for (uint64_t b = 0; b < rowBytes; b += 4)
            count += SetBits(RowWord(bitmap + r * rowBytes + b));
        listed = count <= 255;
        rowCounts[r] = uint8_t(count);
        total += count;
    }
    Stores counted;
    if (listed)
        GlyphStores(bitmap, rows, rowBytes, counted);
    const size_t storeCount = counted.count[0] + counted.count[1] + counted.count[2];
    const bool storesPay = storeCount > 0 && storeCount * 16 <= total * kStoresPerPixelsSixteenths;
    const size_t storeBytes = 6 + (storesPay ? 2 * storeCount : 0);
    // One allocation of the exact size, every byte past the bitmap written
    // below.
    const size_t whole = result + (listed ? 3 + rows + total + storeBytes : 1);
    out.clear();
    out.reserve(whole);
    out.assign(bitmap, bitmap + result);
    out.resize(whole);
    uint8_t *o = out.data() + result;
    if (!listed) {
        *o = 0;
        return;
    }
    *o++ = uint8_t(rows);
    *o++ = uint8_t(total);
    *o++ = uint8_t(total >> 8);
    std::copy(rowCounts, rowCounts + rows, o);
    o += rows;
    // The set bits a word at a time, the highest (the lowest index) first.
    for (uint64_t r = 0; r < rows; ++r)
        for (uint64_t b = 0; b < rowBytes; b += 4)
            for (uint32_t word = RowWord(bitmap + r * rowBytes + b); word;) {
                const unsigned high = unsigned(__builtin_clz(word));  // 0 for the word's first pixel
                *o++ = uint8_t(8 * b + high);
                word &= ~(0x80000000u >> high);
            }
    // Then the stores, where they pay: their counts (0 where they do not),
    // and the lists of one, two and four pixels.
    Stores stores;
    for (int w = 0; w < 3; ++w) {
        const size_t n = storesPay ? counted.count[w] : 0;
        *o++ = uint8_t(n);
        *o++ = uint8_t(n >> 8);
    }
    if (storesPay) {
        for (int w = 0; w < 3; ++w) {
            stores.list[w] = o;
            o += 2 * counted.count[w];
        }
        GlyphStores(bitmap, rows, rowBytes, stores);
    }
}

void AppendInkList(std::vector<uint8_t> &bits, DWORD result, const GLYPHMETRICS &metrics, bool shared)
{
    std::vector<uint8_t> bitmap;
    bitmap.swap(bits);
    MakeInkedBits(bitmap.data(), result, metrics, shared, bits);
}

}  // namespace znvgdi
