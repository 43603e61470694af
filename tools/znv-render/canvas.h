// The picture the library draws into: pixel memory of the program's own in
// one of the five format codes, or a DIB section selected into a memory DC.
#ifndef ZNV_RENDER_CANVAS_H
#define ZNV_RENDER_CANVAS_H

#include <stdint.h>

#include <string>
#include <vector>

#include <znv.h>
#include "platform_api.h"

#include "options.h"
#include "png_writer.h"

struct Canvas {
    TargetKind kind = TargetKind::FrameBuffer;
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = 32;
    size_t rowBytes = 0;
    uint8_t *pixels = nullptr;    // row 0, top; rowBytes apart
    std::vector<uint8_t> memory;  // the frame buffer's pixels
    ZNV_BitmapTarget bitmap = {};
    ZNV_DeviceTarget device = {};
    HDC dc = nullptr;
    HBITMAP dib = nullptr;
    HGDIOBJ previous = nullptr;
    // Clearing marks the spare byte of 32-bit background pixels, so that
    // ink can be told from background of the same color; raw output keeps
    // the words as a display would have them.
    bool markBackground = true;
};

// Makes a canvas of width x height pixels. The frame-buffer record is set
// so that exactly those pixels can receive ink.
bool CreateCanvas(Canvas &canvas, TargetKind kind, int32_t format, int32_t width, int32_t height, std::string &error);
void DestroyCanvas(Canvas &canvas);

// Binds the canvas's target record to the context.
bool BindCanvas(ZNV_Context *context, Canvas &canvas);

// The target record's angle, rotation step and axis orientation.
void SetCanvasRotation(Canvas &canvas, double angle, double step, int32_t orientation);
double CanvasAngle(const Canvas &canvas);

// Fills every pixel with the background (see markBackground).
void ClearCanvas(Canvas &canvas, uint32_t background, bool transparent);

// The text color to give the library: the color itself, except for the
// 8-bit format, where pixels are palette indexes and ink is index 1.
uint32_t InkValue(const Canvas &canvas, uint32_t color);

// Paints one pixel of the tool's own drawing (not the library's): ink on
// the 1-bit and 8-bit formats, `color` on the others. Outside: nothing.
void PaintPixel(Canvas &canvas, int32_t x, int32_t y, uint32_t color);

// Whether the pixel holds anything other than the cleared background.
bool IsInk(const Canvas &canvas, int32_t x, int32_t y, uint32_t background, bool transparent);

// The canvas as a PNG of the matching type.
void CanvasToPng(const Canvas &canvas, uint32_t color, uint32_t background, bool transparent, PngImage &image);

#endif
