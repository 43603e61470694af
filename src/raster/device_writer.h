/*
 * device_writer.h - one glyph row onto a device context, a SetPixel a bit.
 */
#ifndef RASTER_DEVICE_WRITER_H
#define RASTER_DEVICE_WRITER_H

#include "znv.h"

void PlotRowForward(const ZNV_DeviceTarget *target, const uint8_t *row, int32_t *cursor, int32_t y, int32_t rowBytes,
                    COLORREF color);
void PlotRowMirrored(const ZNV_DeviceTarget *target, const uint8_t *row, int32_t *cursor, int32_t y, int32_t rowBytes,
                     COLORREF color);

#endif /* RASTER_DEVICE_WRITER_H */
