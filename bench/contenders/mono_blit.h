/*
 * mono_blit.h - writes a one-bit glyph bitmap (bit 7 of a byte leftmost, set
 * bit is ink) into the frame in one colour. Glyphs wholly inside the frame
 * take a branch-free SSE2 path, eight pixels a byte; the rest visit only
 * their rows and columns inside, pixel by pixel. Every contender that hands us bitmaps shares this blit, so
 * their rows differ only in how they get the bitmaps.
 */
#ifndef ZNV_BENCH_MONO_BLIT_H
#define ZNV_BENCH_MONO_BLIT_H

#include <emmintrin.h>

#include <cstdint>

#include "job.h"

namespace job {

// bits: row 0 is the top row; pitch: bytes from one row to the next (may be
// larger than (width + 7) / 8). (x, y): the position of the top left pixel
// in a buffer of `side_w` x `side_h` pixels, rows `stride` pixels apart.
inline void BlitMonoInto(uint32_t *pixels, int side_w, int side_h, int stride, const uint8_t *bits, int pitch,
                         int width, int height, int x, int y, uint32_t colour)
{
    if (width <= 0 || height <= 0)
        return;
    const int bytes = (width + 7) >> 3;
    if (x >= 0 && y >= 0 && x + bytes * 8 <= side_w && y + height <= side_h) {
        const __m128i ink = _mm_set1_epi32(int(colour));
        const __m128i left = _mm_set_epi32(0x10, 0x20, 0x40, 0x80);
        const __m128i right = _mm_set_epi32(0x01, 0x02, 0x04, 0x08);
        for (int r = 0; r < height; ++r) {
            const uint8_t *src = bits + r * pitch;
            uint32_t *dst = pixels + size_t(y + r) * size_t(stride) + x;
            for (int b = 0; b < bytes; ++b, dst += 8) {
                const __m128i v = _mm_set1_epi32(src[b]);
                const __m128i m0 = _mm_cmpeq_epi32(_mm_and_si128(v, left), left);
                const __m128i m1 = _mm_cmpeq_epi32(_mm_and_si128(v, right), right);
                __m128i *d0 = reinterpret_cast<__m128i *>(dst);
                __m128i *d1 = reinterpret_cast<__m128i *>(dst + 4);
                _mm_storeu_si128(d0, _mm_or_si128(_mm_andnot_si128(m0, _mm_loadu_si128(d0)), _mm_and_si128(m0, ink)));
                _mm_storeu_si128(d1, _mm_or_si128(_mm_andnot_si128(m1, _mm_loadu_si128(d1)), _mm_and_si128(m1, ink)));
            }
        }
        return;
    }
    // Clipped: only the rows and columns inside are visited.
    const int firstRow = y < 0 ? -y : 0;
    const int endRow = height < side_h - y ? height : side_h - y;
    const int firstColumn = x < 0 ? -x : 0;
    const int endColumn = width < side_w - x ? width : side_w - x;
    for (int r = firstRow; r < endRow; ++r) {
        const uint8_t *src = bits + r * pitch;
        uint32_t *line = pixels + size_t(y + r) * size_t(stride);
        for (int c = firstColumn; c < endColumn; ++c)
            if (src[c >> 3] & (0x80 >> (c & 7)))
                line[x + c] = colour;
    }
}

// The same into the job's 1024 x 1024 frame.
inline void BlitMono(Frame &frame, const uint8_t *bits, int pitch, int width, int height, int x, int y, uint32_t colour)
{
    BlitMonoInto(frame.pixels.data(), kSide, kSide, kSide, bits, pitch, width, height, x, y, colour);
}

// An 8-bit coverage bitmap thresholded to one bit: coverage of 128 or more
// is ink.
inline void BlitThreshold(Frame &frame, const uint8_t *coverage, int pitch, int width, int height, int x, int y,
                          uint32_t colour)
{
    for (int r = 0; r < height; ++r) {
        const int row = y + r;
        if (row < 0 || row >= kSide)
            continue;
        const uint8_t *src = coverage + r * pitch;
        uint32_t *dst = frame.Row(row);
        for (int c = 0; c < width; ++c) {
            const int col = x + c;
            if (col >= 0 && col < kSide && src[c] >= 128)
                dst[col] = colour;
        }
    }
}

}  // namespace job

#endif  // ZNV_BENCH_MONO_BLIT_H
