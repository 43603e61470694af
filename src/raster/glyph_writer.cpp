// A glyph into a frame buffer. Inside the target every set bit is a pixel,
// so the rows are read a 32-bit word at a time, clear words skipped, and
// each set bit found by counting trailing zeros: no test per clear bit and
// no clip test at all. Tall glyphs of 32-bit pixels are stored run by run
// instead, several pixels a store; in small glyphs the runs are too short
// for that to pay. Rows go bottom first as in the row-by-row path, so rows
// that share bytes end the same way; where the order cannot change a byte
// (every format but the 3-byte one) they may go top row first.
#include <string.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "raster/glyph_writer_p.h"
#include "raster/row_writers.h"

namespace {

// The row writers' row offset: a 32-bit product that wraps like theirs.
inline int32_t RowOffset(int32_t row, int32_t stride)
{
    return static_cast<int32_t>(static_cast<uint32_t>(row) * static_cast<uint32_t>(stride));
}

// The stores of one pixel, at a column known to be inside.
struct Pixel1Bit {
    void operator()(uint8_t *at, uint32_t column) const
    {
        at[column >> 3] |= static_cast<uint8_t>(0x80u >> (column & 7));
    }
};

struct Pixel8Bit {
    uint8_t value;
    void operator()(uint8_t *at, uint32_t column) const { at[column] = value; }
};

struct Pixel24Bit {
    uint8_t blue, green, red;
    void operator()(uint8_t *at, uint32_t column) const
    {
        uint8_t *p = at + 3 * static_cast<size_t>(column);
        p[0] = blue;
        p[1] = green;
        p[2] = red;
    }
};

// The 3-byte pixel of the ink in its per-format form: its bytes from the low one up.
inline Pixel24Bit Pixel24Of(uint32_t ink)
{
    return Pixel24Bit{static_cast<uint8_t>(ink), static_cast<uint8_t>(ink >> 8), static_cast<uint8_t>(ink >> 16)};
}

struct Pixel32Bit {
    uint32_t value;
    void operator()(uint8_t *at, uint32_t column) const
    {
        // memcpy: the host's memory need not be word aligned.
        memcpy(at + 4 * static_cast<size_t>(column), &value, 4);
    }
};

// The set bits of word w of a row whose bit 31 of word 0 lands at
// `column`, lowest first: the order of stores within a row is free, as no
// two bits share a pixel.
template <int Step, class Pixel>
inline void WordBits(uint32_t bits, int32_t w, int32_t column, uint8_t *line, Pixel pixel)
{
    // Bit b (0 the last pixel of the word) lands at first - Step * b.
    const uint32_t first = static_cast<uint32_t>(column + Step * (32 * w + 31));
    while (bits) {
        pixel(line, first - static_cast<uint32_t>(Step) * static_cast<uint32_t>(__builtin_ctz(bits)));
        bits &= bits - 1;
    }
}

// The set bits of one row.
template <int Step, class Pixel>
inline void RowBits(const uint8_t *source, int32_t words, int32_t column, uint8_t *line, Pixel pixel)
{
    for (int32_t w = 0; w < words; ++w)
        WordBits<Step>(LoadBits(source + 4 * w), w, column, line, pixel);
}

// A run of n pixels of 32 bits from p up. With SSE2, four a store, the
// last store overlapping the one before when n is no multiple of four:
// the pixels it writes twice are the run's own.
inline void StoreRun32(uint8_t *p, uint32_t n, uint32_t value)
{
#ifdef __SSE2__
    if (n >= 4) {
        const __m128i v = _mm_set1_epi32((int)value);
        uint32_t k = 0;
        for (; k + 4 <= n; k += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(p + 4 * k), v);
        if (k < n)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(p + 4 * (n - 4)), v);
        return;
    }
#endif
    for (uint32_t k = 0; k < n; ++k)
        memcpy(p + 4 * k, &value, 4);
}

// The set bits of one row as runs of 32-bit pixels: where stems are
// several pixels wide, fewer and wider stores.
template <int Step>
inline void RowRuns32(const uint8_t *source, int32_t words, int32_t column, uint8_t *line, uint32_t value)
{
    for (int32_t w = 0; w < words; ++w) {
        uint64_t bits = LoadBits(source + 4 * w);
        const uint32_t first = static_cast<uint32_t>(column + Step * (32 * w + 31));
        while (bits) {
            const uint32_t b = (uint32_t)__builtin_ctzll(bits);
            const uint32_t n = (uint32_t)__builtin_ctzll(~(bits >> b));
            // Bits b..b+n-1: the lowest address is that of b+n-1 forward, of
            // b mirrored.
            const uint32_t at = Step > 0 ? first - (b + n - 1) : first + b;
            StoreRun32(line + 4 * static_cast<size_t>(at), n, value);
            bits &= ~(((1ull << n) - 1) << b);
        }
    }
}

// The rows of a glyph wholly inside, bottom row first or, with topFirst,
// top row first; `writeRow(source, line)` writes one.
template <class WriteRow>
void ForEachRow(const RasterState *state, const GlyphImage *glyph, size_t unit, bool topFirst, WriteRow writeRow)
{
    const int32_t last = glyph->rows - 1;
    const uint8_t *source = glyph->bits + (topFirst ? 0 : (size_t)last * (size_t)glyph->rowBytes);
    const ptrdiff_t sourceStep = topFirst ? glyph->rowBytes : -(ptrdiff_t)glyph->rowBytes;
    const int32_t rowStep = topFirst ? -glyph->rowStep : glyph->rowStep;
    int32_t row = topFirst ? glyph->bottomRow + glyph->rowStep * last : glyph->bottomRow;
    for (int32_t i = 0; i <= last; ++i, row += rowStep, source += sourceStep)
        writeRow(source, state->pixels + (ptrdiff_t)unit * RowOffset(row, state->stride));
}

// The rows of a glyph wholly inside from its ink list, in the same row
// order as ForEachRow: each listed bit is one store, none is tested.
template <int Step, class Pixel>
void WriteInsideInk(const RasterState *state, const GlyphImage *glyph, size_t unit, Pixel pixel, bool topFirst)
{
    const uint8_t *ink = glyph->ink;
    const int32_t rows = ink[0];
    const uint8_t *counts = ink + 3;
    const uint8_t *bits = counts + rows;
    const int32_t column = glyph->column;
    if (topFirst) {
        int32_t row = glyph->bottomRow + glyph->rowStep * (rows - 1);
        for (int32_t k = 0; k < rows; ++k, row -= glyph->rowStep) {
            uint8_t *line = state->pixels + (ptrdiff_t)unit * RowOffset(row, state->stride);
            const uint32_t n = counts[k];
            for (uint32_t j = 0; j < n; ++j)
                pixel(line, static_cast<uint32_t>(column + Step * static_cast<int32_t>(bits[j])));
            bits += n;
        }
        return;
    }
    bits += (uint32_t)ink[1] | (uint32_t)ink[2] << 8;  // past the last row's bits
    int32_t row = glyph->bottomRow;
    for (int32_t k = rows - 1; k >= 0; --k, row += glyph->rowStep) {
        uint8_t *line = state->pixels + (ptrdiff_t)unit * RowOffset(row, state->stride);
        const uint32_t n = counts[k];
        bits -= n;
        for (uint32_t j = 0; j < n; ++j)
            pixel(line, static_cast<uint32_t>(column + Step * static_cast<int32_t>(bits[j])));
    }
}

template <int Step, class Pixel>
void WriteInside(const RasterState *state, const GlyphImage *glyph, size_t unit, Pixel pixel, bool topFirst)
{
    if (glyph->ink && glyph->ink[0] == glyph->rows) {
        WriteInsideInk<Step>(state, glyph, unit, pixel, topFirst);
        return;
    }
    const int32_t words = glyph->rowBytes / 4;
    const int32_t column = glyph->column;
    ForEachRow(state, glyph, unit, topFirst,
               [=](const uint8_t *source, uint8_t *line) { RowBits<Step>(source, words, column, line, pixel); });
}

// A glyph wholly inside in 32-bit pixels from the stores of its ink list:
// each store one, two or four pixels, in no particular row order (every
// store writes the same value).
template <int Step>
void WriteInsideStores32(const RasterState *state, const GlyphImage *glyph, const uint8_t *stores)
{
    uint8_t *lines[256];
    const int32_t rows = glyph->rows;
    int32_t row = glyph->bottomRow + glyph->rowStep * (rows - 1);  // the top row's
    for (int32_t t = 0; t < rows; ++t, row -= glyph->rowStep)
        lines[t] = state->pixels + (ptrdiff_t)4 * RowOffset(row, state->stride);
    const uint32_t n1 = (uint32_t)stores[0] | (uint32_t)stores[1] << 8;
    const uint32_t n2 = (uint32_t)stores[2] | (uint32_t)stores[3] << 8;
    const uint32_t n4 = (uint32_t)stores[4] | (uint32_t)stores[5] << 8;
    const uint8_t *e = stores + 6;
    const int32_t column = glyph->column;
    const uint32_t v1 = state->ink;
    const uint64_t v2 = (uint64_t)v1 << 32 | v1;
    const uint32_t v4[4] = {v1, v1, v1, v1};
    // A store of w pixels covers bits b..b + w - 1: forward from column + b,
    // mirrored from column - b - (w - 1).
    for (uint32_t i = 0; i < n1; ++i, e += 2)
        memcpy(lines[e[0]] + 4 * (size_t)(uint32_t)(column + Step * e[1]), &v1, 4);
    for (uint32_t i = 0; i < n2; ++i, e += 2)
        memcpy(lines[e[0]] + 4 * (size_t)(uint32_t)(Step > 0 ? column + e[1] : column - e[1] - 1), &v2, 8);
    for (uint32_t i = 0; i < n4; ++i, e += 2)
        memcpy(lines[e[0]] + 4 * (size_t)(uint32_t)(Step > 0 ? column + e[1] : column - e[1] - 3), v4, 16);
}

// The stores of an ink list, or null where it has none.
inline const uint8_t *InkStores(const uint8_t *ink)
{
    const uint8_t *stores = ink + 3 + ink[0] + ((size_t)ink[1] | (size_t)ink[2] << 8);
    return stores[0] | stores[1] | stores[2] | stores[3] | stores[4] | stores[5] ? stores : nullptr;
}

// Glyphs of at least this many rows have stems wide enough that runs of
// 32-bit pixels pay; below it, one store a bit is faster (run lengths
// are too short and too varied for their branches).
const int32_t RUN_ROWS = 24;

template <int Step>
void WriteInsideRuns32(const RasterState *state, const GlyphImage *glyph)
{
    const int32_t words = glyph->rowBytes / 4;
    const int32_t column = glyph->column;
    const uint32_t ink = state->ink;
    ForEachRow(state, glyph, 4, glyph->topFirst,
               [=](const uint8_t *source, uint8_t *line) { RowRuns32<Step>(source, words, column, line, ink); });
}

template <int Step>
void WriteInsideByFormat(const RasterState *state, const GlyphImage *glyph)
{
    const uint32_t ink = state->ink;
    switch (state->format) {
    case 1: WriteInside<Step>(state, glyph, 1, Pixel1Bit{}, glyph->topFirst); break;
    case 2: WriteInside<Step>(state, glyph, 1, Pixel8Bit{static_cast<uint8_t>(ink)}, glyph->topFirst); break;
    case 4:  // always bottom first: rows overlapping in memory overlap part-pixels
        WriteInside<Step>(state, glyph, 1, Pixel24Of(ink), false);
        break;
    default:  // 16 and 32
        if (const uint8_t *stores = glyph->ink && glyph->ink[0] == glyph->rows ? InkStores(glyph->ink) : nullptr)
            WriteInsideStores32<Step>(state, glyph, stores);
        else if (glyph->rows >= RUN_ROWS)
            WriteInsideRuns32<Step>(state, glyph);
        else
            WriteInside<Step>(state, glyph, 4, Pixel32Bit{ink}, glyph->topFirst);
        break;
    }
}

// Whether every bit of every row, fill bits included, lands in the target.
bool WhollyInside(const RasterState *state, const GlyphImage *glyph)
{
    if (glyph->rowBytes <= 0 || glyph->rowBytes % 4 != 0)
        return false;
    const int64_t span = 8 * (int64_t)glyph->rowBytes - 1;
    const int64_t column = glyph->column;
    const int64_t left = state->mirrored ? column - span : column;
    const int64_t right = state->mirrored ? column : column + span;
    if (left < 0 || right > state->width)
        return false;
    const int64_t bottom = glyph->bottomRow;
    const int64_t top = bottom + (int64_t)glyph->rowStep * (glyph->rows - 1);
    const int64_t low = bottom < top ? bottom : top;
    const int64_t high = bottom < top ? top : bottom;
    return low >= 0 && high <= state->lastRow;
}

// The glyph's bits that land in the target: bits firstBit..lastBit of
// each row (0 is bit 7 of the first byte), rows firstRow..lastRow counted
// from the bottom row up.
struct VisiblePart {
    int32_t firstBit, lastBit, firstRow, lastRow;
};

// Columns, rows and the target's width within which the clip arithmetic
// cannot wrap the way the row writers' 32-bit columns and rows do.
const int64_t CLIP_BOUND = int64_t(1) << 30;

// Whether the visible part can be told here (false: leave the glyph to the
// row-by-row path). An empty part has firstBit > lastBit or firstRow > lastRow.
bool FindVisiblePart(const RasterState *state, const GlyphImage *glyph, VisiblePart *part)
{
    const int64_t column = glyph->column;
    const int64_t bottom = glyph->bottomRow;
    if (glyph->rowBytes <= 0 || glyph->rowBytes % 4 != 0 || glyph->rowBytes > (1 << 20) || glyph->rows > (1 << 20))
        return false;
    if (glyph->rowStep != 1 && glyph->rowStep != -1)
        return false;
    if (column <= -CLIP_BOUND || column >= CLIP_BOUND || bottom <= -CLIP_BOUND || bottom >= CLIP_BOUND ||
        state->width >= CLIP_BOUND)
        return false;
    const int64_t bits = 8 * (int64_t)glyph->rowBytes;
    const int64_t width = state->width;
    // Bit i lands on column + i forward, column - i mirrored.
    const int64_t firstBit = state->mirrored ? column - width : -column;
    const int64_t lastBit = state->mirrored ? column : width - column;
    part->firstBit = (int32_t)(firstBit > 0 ? firstBit : 0);
    part->lastBit = (int32_t)(lastBit < bits - 1 ? lastBit : bits - 1);
    // Row k from the bottom lands on bottom + rowStep * k.
    const int64_t lastRow = state->lastRow;
    const int64_t firstRow = glyph->rowStep > 0 ? -bottom : bottom - lastRow;
    const int64_t topRow = glyph->rowStep > 0 ? lastRow - bottom : bottom;
    part->firstRow = (int32_t)(firstRow > 0 ? firstRow : 0);
    part->lastRow = (int32_t)(topRow < glyph->rows - 1 ? topRow : glyph->rows - 1);
    return true;
}

// Bits firstBit..lastBit of one row: the words they touch, the first and
// last masked to them.
template <int Step, class Pixel>
inline void RowBitsClipped(const uint8_t *source, const VisiblePart &part, int32_t column, uint8_t *line, Pixel pixel)
{
    const int32_t firstWord = part.firstBit >> 5;
    const int32_t lastWord = part.lastBit >> 5;
    const uint32_t firstMask = 0xFFFFFFFFu >> (part.firstBit & 31);
    const uint32_t lastMask = 0xFFFFFFFFu << (31 - (part.lastBit & 31));
    for (int32_t w = firstWord; w <= lastWord; ++w) {
        uint32_t bits = LoadBits(source + 4 * w);
        if (w == firstWord)
            bits &= firstMask;
        if (w == lastWord)
            bits &= lastMask;
        WordBits<Step>(bits, w, column, line, pixel);
    }
}

// The visible part, bottom row first as the row-by-row path writes it.
template <int Step, class Pixel>
void WriteClipped(const RasterState *state, const GlyphImage *glyph, const VisiblePart &part, size_t unit, Pixel pixel)
{
    const uint8_t *source = glyph->bits + (size_t)(glyph->rows - 1 - part.firstRow) * (size_t)glyph->rowBytes;
    int32_t row = glyph->bottomRow + glyph->rowStep * part.firstRow;
    for (int32_t k = part.firstRow; k <= part.lastRow; ++k, row += glyph->rowStep, source -= glyph->rowBytes)
        RowBitsClipped<Step>(source, part, glyph->column,
                             state->pixels + (ptrdiff_t)unit * RowOffset(row, state->stride), pixel);
}

template <int Step>
void WriteClippedByFormat(const RasterState *state, const GlyphImage *glyph, const VisiblePart &part)
{
    const uint32_t ink = state->ink;
    switch (state->format) {
    case 1: WriteClipped<Step>(state, glyph, part, 1, Pixel1Bit{}); break;
    case 2: WriteClipped<Step>(state, glyph, part, 1, Pixel8Bit{static_cast<uint8_t>(ink)}); break;
    case 4: WriteClipped<Step>(state, glyph, part, 1, Pixel24Of(ink)); break;
    default: WriteClipped<Step>(state, glyph, part, 4, Pixel32Bit{ink}); break;
    }
}

// A glyph wholly or partly past an edge: only the visible words of the
// visible rows are read, and one wholly outside costs nothing. Kept out of
// line so that the path of glyphs inside stays as compact as it was.
__attribute__((noinline)) void WriteGlyphPastEdge(const RasterState *state, const GlyphImage *glyph)
{
    VisiblePart part;
    if (!FindVisiblePart(state, glyph, &part)) {
        WriteGlyphByRows(state, glyph);
        return;
    }
    if (part.firstBit > part.lastBit || part.firstRow > part.lastRow)
        return;
    if (state->mirrored)
        WriteClippedByFormat<-1>(state, glyph, part);
    else
        WriteClippedByFormat<1>(state, glyph, part);
}

}  // namespace

void WriteGlyphByRows(const RasterState *state, const GlyphImage *glyph)
{
    if (!state->pixels)
        return;
    int32_t row = glyph->bottomRow;
    for (int32_t i = 1; i <= glyph->rows;
         ++i, row = static_cast<int32_t>(static_cast<uint32_t>(row) + static_cast<uint32_t>(glyph->rowStep))) {
        if (row < 0 || row > state->lastRow)
            continue;
        const uint8_t *source = glyph->bits + (size_t)(glyph->rows - i) * (size_t)glyph->rowBytes;
        int32_t cursor = glyph->column;
        const int32_t offset = RowOffset(row, state->stride);
        if (state->mirrored)
            WriteRowMirrored(state, source, &cursor, offset, glyph->rowBytes);
        else
            WriteRowForward(state, source, &cursor, offset, glyph->rowBytes);
    }
}

void WriteGlyph(const RasterState *state, const GlyphImage *glyph)
{
    if (!state->pixels || glyph->rows <= 0)
        return;
    if (!WhollyInside(state, glyph)) {
        WriteGlyphPastEdge(state, glyph);
        return;
    }
    if (state->mirrored)
        WriteInsideByFormat<-1>(state, glyph);
    else
        WriteInsideByFormat<1>(state, glyph);
}
