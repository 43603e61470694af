/*
 * raster_state.h - what the frame-buffer writers need of one draw, read from
 * the target and the text colour once per draw instead of once per row.
 */
#ifndef RASTER_RASTER_STATE_H
#define RASTER_RASTER_STATE_H

#include "raster/pixel_format.h"
#include "znv.h"

struct RasterState {
    uint8_t *pixels; /* null: nothing is written (no target, unknown format) */
    int32_t stride;  /* bytes a row for formats 1, 2, 4; words for 16, 32 */
    int32_t format;  /* 1, 2, 4, 16 or 32 whenever pixels is set */
    int32_t width;   /* columns 0..width take pixels */
    int64_t lastRow; /* rows 0..lastRow (height - 2) take pixels */
    uint32_t ink;    /* format 2: bits 0-7 of the colour; 4: blue, green, red
                         in bits 0-7, 8-15, 16-23; 16 and 32: the colour */
    bool mirrored;   /* orientations 1 and 3: the cursor steps -1 a bit */
};

/* The colour as `format` stores it. Format 4 keeps address order: blue,
 * green, red. */
static inline uint32_t InkOfFormat(int32_t format, COLORREF color)
{
    switch (format) {
    case 2: return color & 0xFFu;
    case 4: return ((color >> 16) & 0xFFu) | (color & 0xFF00u) | ((color & 0xFFu) << 16);
    default: return color;
    }
}

/* The state for drawing `color` into `target` (null: nothing is drawn) in
 * `orientation`. Inline, so that a draw builds it in place. */
static inline struct RasterState PrepareRaster(const ZNV_BitmapTarget *target, int32_t orientation, COLORREF color)
{
    struct RasterState state = {nullptr, 0, 0, -1, -1, 0, false};
    state.mirrored = (orientation & 1) != 0;
    if (!target)
        return state;
    state.stride = target->stride;
    state.format = target->format;
    state.width = target->width;
    state.lastRow = (int64_t)target->height - 2;
    state.ink = InkOfFormat(target->format, color);
    if (IsPixelFormat(target->format))
        state.pixels = static_cast<uint8_t *>(target->pixels);
    return state;
}

#endif /* RASTER_RASTER_STATE_H */
