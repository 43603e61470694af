/*
 * Makes, clears, paints and reads back the pixels that the library draws into, and turns them into
 * a PNG image. A canvas is created, bound to a context, cleared, drawn on, then read; CreateCanvas
 * fixes the format and row size by which the other functions find a pixel. Frame-buffer words hold
 * a COLORREF, while 24-bit pixels and DIB sections hold blue, green, red in memory order. The top
 * byte of a frame-buffer word carries the background mark, which ties ClearCanvas, PaintPixel,
 * IsInk and CanvasToPng together.
 */
#include "canvas.h"

#include <string.h>

namespace {

// Bytes of one row: whole bytes for 1 bit a pixel; 32-bit aligned rows for
// 8 and 24 bits, as a DIB would have them.
size_t RowBytes(int32_t format, int32_t width)
{
    const size_t w = static_cast<size_t>(width);
    // Ten pixels take 2 bytes at 1 bit, 12 at 8 bits, 32 at 24 bits (30 rounded up) and 40 in the
    // remaining formats, which spend a 4-byte word on each pixel.
    switch (format) {
    case ZNV_FORMAT_1BPP: return (w + 7) / 8;
    case ZNV_FORMAT_8BPP: return (w + 3) & ~static_cast<size_t>(3);
    case ZNV_FORMAT_24BPP: return (3 * w + 3) & ~static_cast<size_t>(3);
    default: return 4 * w;
    }
}

// A COLORREF keeps its color in the low 24 bits, so the top byte is free to say that a pixel is
// still background.
const uint32_t kBackgroundMark = 0xFF000000u;

}  // namespace

// An earlier DC and DIB must go through DestroyCanvas first, because the reset below forgets their
// handles without freeing them. Width and height must be positive. On failure `error` names the
// step and the canvas is left without a DC.
bool CreateCanvas(Canvas &canvas, TargetKind kind, int32_t format, int32_t width, int32_t height, std::string &error)
{
    // The caller chooses markBackground before the call, so it is the one field that survives the
    // reset.
    const bool mark = canvas.markBackground;
    canvas = Canvas{};
    canvas.markBackground = mark;
    canvas.kind = kind;
    canvas.width = width;
    canvas.height = height;
    // A device context gets a 32-bit DIB whatever `format` asks for.
    canvas.format = kind == TargetKind::DeviceContext ? 32 : format;
    canvas.rowBytes = RowBytes(canvas.format, width);
    const size_t bytes = canvas.rowBytes * static_cast<size_t>(height);
    if (kind == TargetKind::FrameBuffer) {
        canvas.memory.assign(bytes, 0);
        canvas.pixels = canvas.memory.data();
        ZNV_BitmapTarget &b = canvas.bitmap;
        b = ZNV_BitmapTarget{};
        b.format = canvas.format;
        // The library writes columns 0..width and rows 0..height-2.
        b.width = width - 1;
        b.height = height + 1;
        // The stride counts 4-byte words for formats 16 and 32 but bytes for the others: 100
        // pixels give 100 at 32 bits and 300 at 24 bits.
        b.stride = static_cast<int32_t>(canvas.format == 16 || canvas.format == 32 ? canvas.rowBytes / 4
                                                                                   : canvas.rowBytes);
        b.pixels = canvas.pixels;
        return true;
    }
    canvas.dc = CreateCompatibleDC(nullptr);
    if (!canvas.dc) {
        error = "device context: CreateCompatibleDC failed";
        return false;
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    canvas.dib = CreateDIBSection(canvas.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!canvas.dib || !bits) {
        error = "device context: CreateDIBSection failed for " + std::to_string(width) + "x" + std::to_string(height);
        DeleteDC(canvas.dc);
        // DestroyCanvas takes a non-null dc as the sign that GDI objects are left to free, so the
        // deleted handle must not stay here.
        canvas.dc = nullptr;
        return false;
    }
    canvas.pixels = static_cast<uint8_t *>(bits);
    canvas.previous = SelectObject(canvas.dc, canvas.dib);
    canvas.device = ZNV_DeviceTarget{};
    canvas.device.hdc = canvas.dc;
    return true;
}

// GDI does not delete a bitmap that is still selected into a DC, hence the order: previous bitmap
// back in, DIB deleted, DC deleted last. Without a DC this is only a reset, so it may follow a
// failed CreateCanvas or run twice. markBackground goes back to its default.
void DestroyCanvas(Canvas &canvas)
{
    if (canvas.dc) {
        if (canvas.previous)
            SelectObject(canvas.dc, canvas.previous);
        DeleteObject(canvas.dib);
        DeleteDC(canvas.dc);
    }
    canvas = Canvas{};
}

// One of the two record pointers is null, and `kind` decides which. The library returns 0 for
// success.
bool BindCanvas(ZNV_Context *context, Canvas &canvas)
{
    if (canvas.kind == TargetKind::FrameBuffer)
        return ZNV_SetDevice(context, nullptr, 0, &canvas.bitmap, 0) == 0;
    return ZNV_SetDevice(context, &canvas.device, 0, nullptr, 0) == 0;
}

void SetCanvasRotation(Canvas &canvas, double angle, double step, int32_t orientation)
{
    if (canvas.kind == TargetKind::FrameBuffer) {
        canvas.bitmap.angle = angle;
        canvas.bitmap.rotationStep = step;
        canvas.bitmap.orientation = orientation;
    } else {
        canvas.device.angle = angle;
        canvas.device.rotationStep = step;
        canvas.device.orientation = orientation;
    }
}

double CanvasAngle(const Canvas &canvas)
{
    return canvas.kind == TargetKind::FrameBuffer ? canvas.bitmap.angle : canvas.device.angle;
}

void ClearCanvas(Canvas &canvas, uint32_t background, bool)
{
    const uint8_t r = GetRValue(background), g = GetGValue(background), b = GetBValue(background);
    for (int32_t y = 0; y < canvas.height; ++y) {
        uint8_t *row = canvas.pixels + static_cast<size_t>(y) * canvas.rowBytes;
        if (canvas.format == ZNV_FORMAT_1BPP || canvas.format == ZNV_FORMAT_8BPP) {
            // Zero is background in both formats: a clear bit, or palette index 0. The color
            // itself comes in only when CanvasToPng builds the palette.
            memset(row, 0, canvas.rowBytes);
            continue;
        }
        for (int32_t x = 0; x < canvas.width; ++x) {
            if (canvas.format == ZNV_FORMAT_24BPP || canvas.kind == TargetKind::DeviceContext) {
                const size_t size = canvas.format == ZNV_FORMAT_24BPP ? 3 : 4;
                uint8_t *p = row + size * static_cast<size_t>(x);
                p[0] = b;
                p[1] = g;
                p[2] = r;
                if (size == 4)
                    p[3] = 0;
            } else {
                // Without the mark, IsInk takes such a pixel for ink and CanvasToPng makes it
                // opaque.
                const uint32_t word = background | (canvas.markBackground ? kBackgroundMark : 0);
                memcpy(row + 4 * static_cast<size_t>(x), &word, 4);
            }
        }
    }
}

uint32_t InkValue(const Canvas &canvas, uint32_t color)
{
    return canvas.format == ZNV_FORMAT_8BPP ? 1u : color;
}

void PaintPixel(Canvas &canvas, int32_t x, int32_t y, uint32_t color)
{
    // Callers may draw past the edges; without this test a pixel beyond the right edge could land
    // in the next row.
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height)
        return;
    uint8_t *row = canvas.pixels + static_cast<size_t>(y) * canvas.rowBytes;
    switch (canvas.format) {
    // The leftmost pixel is the highest bit: x = 10 sets bit 0x20 of byte 1. Ink is only ever
    // added here, never taken away.
    case ZNV_FORMAT_1BPP: row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7)); return;
    case ZNV_FORMAT_8BPP: row[x] = 1; return;
    case ZNV_FORMAT_24BPP: {
        uint8_t *p = row + 3 * static_cast<size_t>(x);
        p[0] = GetBValue(color);
        p[1] = GetGValue(color);
        p[2] = GetRValue(color);
        return;
    }
    default:
        if (canvas.kind == TargetKind::DeviceContext) {
            uint8_t *p = row + 4 * static_cast<size_t>(x);
            p[0] = GetBValue(color);
            p[1] = GetGValue(color);
            p[2] = GetRValue(color);
            p[3] = 0;
        } else {
            // The cleared top byte removes the background mark, so the pixel counts as ink even
            // when its color equals the background.
            const uint32_t word = color & 0xFFFFFFu;
            memcpy(row + 4 * static_cast<size_t>(x), &word, 4);
        }
    }
}

// The coordinates are not checked, so they must lie inside the canvas. Where colors are compared
// (24-bit and device context), ink of exactly the background color reads as background; marked
// words do not have that limit.
bool IsInk(const Canvas &canvas, int32_t x, int32_t y, uint32_t background, bool)
{
    const uint8_t *row = canvas.pixels + static_cast<size_t>(y) * canvas.rowBytes;
    switch (canvas.format) {
    case ZNV_FORMAT_1BPP: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case ZNV_FORMAT_8BPP: return row[x] != 0;
    case ZNV_FORMAT_24BPP: {
        const uint8_t *p = row + 3 * static_cast<size_t>(x);
        return p[0] != GetBValue(background) || p[1] != GetGValue(background) || p[2] != GetRValue(background);
    }
    default: break;
    }
    const uint8_t *p = row + 4 * static_cast<size_t>(x);
    if (canvas.kind == TargetKind::DeviceContext)
        return p[0] != GetBValue(background) || p[1] != GetGValue(background) || p[2] != GetRValue(background);
    uint32_t word;
    memcpy(&word, p, 4);
    return (word & kBackgroundMark) != kBackgroundMark;
}

// `transparent` affects the palette and RGBA images; 24-bit and device-context canvases become
// plain RGB without alpha.
void CanvasToPng(const Canvas &canvas, uint32_t color, uint32_t background, bool transparent, PngImage &image)
{
    image = PngImage{};
    image.width = canvas.width;
    image.height = canvas.height;
    const size_t w = static_cast<size_t>(canvas.width);
    if (canvas.format == ZNV_FORMAT_1BPP || canvas.format == ZNV_FORMAT_8BPP) {
        image.type = PngType::Palette;
        image.bitDepth = canvas.format == ZNV_FORMAT_1BPP ? 1 : 8;
        // The order follows the pixel values: index 0 is the background and index 1 the ink.
        image.palette = {GetRValue(background), GetGValue(background), GetBValue(background),
                         GetRValue(color),      GetGValue(color),      GetBValue(color)};
        if (transparent)
            image.alpha = {0};
        // PNG rows have no alignment padding: an 8-bit canvas 10 pixels wide has 12-byte rows, of
        // which 10 are copied.
        image.rowBytes = canvas.format == ZNV_FORMAT_1BPP ? (w + 7) / 8 : w;
        image.pixels.resize(image.rowBytes * static_cast<size_t>(canvas.height));
        for (int32_t y = 0; y < canvas.height; ++y)
            memcpy(&image.pixels[static_cast<size_t>(y) * image.rowBytes],
                   canvas.pixels + static_cast<size_t>(y) * canvas.rowBytes, image.rowBytes);
        return;
    }
    const bool rgba = canvas.kind == TargetKind::FrameBuffer && canvas.format != ZNV_FORMAT_24BPP;
    image.type = rgba ? PngType::Rgba : PngType::Rgb;
    const size_t out = rgba ? 4 : 3;
    image.rowBytes = out * w;
    image.pixels.resize(image.rowBytes * static_cast<size_t>(canvas.height));
    for (int32_t y = 0; y < canvas.height; ++y) {
        const uint8_t *row = canvas.pixels + static_cast<size_t>(y) * canvas.rowBytes;
        uint8_t *dst = &image.pixels[static_cast<size_t>(y) * image.rowBytes];
        for (size_t x = 0; x < w; ++x, dst += out) {
            if (canvas.format == ZNV_FORMAT_24BPP || !rgba) {
                // Blue, green, red in memory.
                const uint8_t *p = row + (canvas.format == ZNV_FORMAT_24BPP ? 3 : 4) * x;
                dst[0] = p[2];
                dst[1] = p[1];
                dst[2] = p[0];
                continue;
            }
            // A COLORREF word: red, green, blue, then the background mark.
            uint32_t word;
            memcpy(&word, row + 4 * x, 4);
            dst[0] = GetRValue(word);
            dst[1] = GetGValue(word);
            dst[2] = GetBValue(word);
            const bool isBackground = (word & kBackgroundMark) == kBackgroundMark;
            dst[3] = isBackground && transparent ? 0 : 255;
        }
    }
}
