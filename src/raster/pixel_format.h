/*
 * pixel_format.h - the frame-buffer formats that take pixels. A header of
 * its own, so that what only asks whether a target draws (the angle
 * stepping) needs nothing else of the writers.
 */
#ifndef RASTER_PIXEL_FORMAT_H
#define RASTER_PIXEL_FORMAT_H

#include <stdint.h>

/* The formats a frame buffer can have: 1, 2, 4, 16 and 32. Any other
 * draws nothing. */
static inline bool IsPixelFormat(int32_t format)
{
    return format == 1 || format == 2 || format == 4 || format == 16 || format == 32;
}

#endif /* RASTER_PIXEL_FORMAT_H */
