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

/* The state for drawing `color` into `target` (null: nothing is drawn) in
 * `orientation`. */
struct RasterState PrepareRaster(const ZNV_BitmapTarget *target, int32_t orientation, COLORREF color);

#endif /* RASTER_RASTER_STATE_H */
