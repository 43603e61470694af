// A frame buffer of any format with guard rows on both sides, every byte
// filled with one value first, so that a write outside the target's rows
// or into a row's slack shows in a byte-for-byte comparison.
#ifndef ZNV_TESTS_SUPPORT_GUARDED_FRAME_H
#define ZNV_TESTS_SUPPORT_GUARDED_FRAME_H

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "znv.h"

const int GUARDED_ROWS = 6;
const uint8_t GUARD_BYTE = 0xA5;

// `stride` may be negative (rows run backwards) or smaller than a row
// (rows overlap in memory).
struct GuardedFrame {
    std::vector<uint8_t> bytes;
    ZNV_BitmapTarget target;

    GuardedFrame(int32_t format, int32_t width, int32_t height, int32_t stride, int32_t orientation)
    {
        const int64_t unit = format == 16 || format == 32 ? 4 : 1;
        const int64_t rowBytes = unit * (stride < 0 ? -stride : stride);
        const int64_t rows = height + 2 * GUARDED_ROWS;
        bytes.assign((size_t)(rowBytes * rows + 4 * (width + 8)), GUARD_BYTE);
        memset(&target, 0, sizeof target);
        target.format = format;
        target.width = width;
        target.height = height;
        target.stride = stride;
        target.orientation = orientation;
        const int64_t row0 = stride < 0 ? rows - 1 - GUARDED_ROWS : GUARDED_ROWS;
        target.pixels = bytes.data() + row0 * rowBytes;
    }
    void Clear() { std::fill(bytes.begin(), bytes.end(), GUARD_BYTE); }
    size_t Ink() const
    {
        size_t n = 0;
        for (uint8_t b : bytes)
            n += b != GUARD_BYTE;
        return n;
    }
};

#endif  // ZNV_TESTS_SUPPORT_GUARDED_FRAME_H
