// Frame buffers for tests: pixel memory with its target record, and a
// context bound to one (hence a memory DC of its own).
#ifndef ZNV_TESTS_SUPPORT_FRAME_BUFFER_H
#define ZNV_TESTS_SUPPORT_FRAME_BUFFER_H

#include <stdint.h>
#include <string.h>

#include <vector>

#include "znv.h"

// stride x height units of memory (bytes, or words for the 32-bit formats),
// every word set to `fill`.
struct FrameBuffer {
    std::vector<uint32_t> words;
    ZNV_BitmapTarget target;

    FrameBuffer(int32_t format, int width, int height, int stride, uint32_t fill = 0)
    {
        const size_t unit = format == ZNV_FORMAT_32BPP || format == 16 ? 4 : 1;
        words.assign((size_t(stride) * size_t(height) * unit + 3) / 4, fill);
        memset(&target, 0, sizeof target);
        target.format = format;
        target.width = width;
        target.height = height;
        target.stride = stride;
        target.pixels = words.data();
    }
};

struct FrameContext : FrameBuffer {
    ZNV_Context *context = nullptr;
    int32_t bound = -1;  // what ZNV_SetDevice answered

    explicit FrameContext(int32_t format = ZNV_FORMAT_32BPP, int width = 15, int height = 16, int stride = 16)
        : FrameBuffer(format, width, height, stride)
    {
        context = ZNV_Initialize();
        if (context)
            bound = ZNV_SetDevice(context, nullptr, 0, &target, 0);
    }
    ~FrameContext() { Release(); }
    // What ZNV_Release answers; the context is gone afterwards.
    int32_t Release()
    {
        ZNV_Context *gone = context;
        context = nullptr;
        return gone ? ZNV_Release(gone) : -1;
    }
    FrameContext(const FrameContext &) = delete;
    FrameContext &operator=(const FrameContext &) = delete;
};

#endif  // ZNV_TESTS_SUPPORT_FRAME_BUFFER_H
