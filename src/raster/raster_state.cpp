// The per-draw state of the frame-buffer writers.
#include "raster/raster_state.h"

namespace {

// The colour as the format stores it. Format 4 keeps address order:
// blue, green, red.
uint32_t InkOf(int32_t format, COLORREF color)
{
    switch (format) {
    case 2: return color & 0xFFu;
    case 4: return ((color >> 16) & 0xFFu) | (color & 0xFF00u) | ((color & 0xFFu) << 16);
    default: return color;
    }
}

}  // namespace

struct RasterState PrepareRaster(const ZNV_BitmapTarget *target, int32_t orientation, COLORREF color)
{
    struct RasterState state = {nullptr, 0, 0, -1, -1, 0, false};
    state.mirrored = (orientation & 1) != 0;
    if (!target)
        return state;
    state.stride = target->stride;
    state.format = target->format;
    state.width = target->width;
    state.lastRow = (int64_t)target->height - 2;
    state.ink = InkOf(target->format, color);
    if (IsPixelFormat(target->format))
        state.pixels = static_cast<uint8_t *>(target->pixels);
    return state;
}
