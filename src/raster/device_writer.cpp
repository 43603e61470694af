// One glyph row onto the host's device context: a SetPixel for every set
// bit, no clip of our own (the device context clips).
#include "platform/fast_paths.h"
#include "raster/device_writer.h"

namespace {

template <int Step>
void PlotRow(const ZNV_DeviceTarget *target, const uint8_t *row, int32_t *cursor, int32_t y, int32_t rowBytes,
             COLORREF color)
{
    if (rowBytes <= 0)
        return;
    HDC hdc = target->hdc;
    // Unsigned so that the cursor wraps rather than overflows.
    uint32_t x = static_cast<uint32_t>(*cursor);
    const uint32_t step = static_cast<uint32_t>(Step);
    // Where the platform can, it finds the DC's bitmap once for the row.
    BeginPixelRun(hdc);
    for (const uint8_t *p = row, *end = row + rowBytes; p != end; ++p) {
        const unsigned bits = *p;
        if (bits == 0) {
            x += static_cast<uint32_t>(8 * Step);
            continue;
        }
        for (unsigned mask = 0x80; mask != 0; mask >>= 1) {
            if (bits & mask)
                SetPixel(hdc, static_cast<int32_t>(x), y, color);
            x += step;
        }
    }
    EndPixelRun();
    *cursor = static_cast<int32_t>(x);
}

}  // namespace

void PlotRowForward(const ZNV_DeviceTarget *target, const uint8_t *row, int32_t *cursor, int32_t y, int32_t rowBytes,
                    COLORREF color)
{
    PlotRow<1>(target, row, cursor, y, rowBytes, color);
}

void PlotRowMirrored(const ZNV_DeviceTarget *target, const uint8_t *row, int32_t *cursor, int32_t y, int32_t rowBytes,
                     COLORREF color)
{
    PlotRow<-1>(target, row, cursor, y, rowBytes, color);
}
