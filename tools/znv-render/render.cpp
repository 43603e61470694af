#include "render.h"

#include <stdio.h>

#include "canvas.h"
#include "drawing.h"
#include "layout.h"
#include "png_writer.h"

std::string FrameFileName(const std::string &output, int frame)
{
    char number[16];
    snprintf(number, sizeof number, "-%03d", frame);
    const size_t slash = output.rfind('/');
    const size_t dot = output.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return output + number;
    return output.substr(0, dot) + number + output.substr(dot);
}

namespace {

bool WriteCanvas(const Options &options, const Canvas &canvas, const std::string &path,
                 std::string &error)
{
    PngImage image;
    CanvasToPng(canvas, options.color, options.background, options.transparent, image);
    return WritePngAtomically(path, image, error);
}

} // namespace

bool RenderText(const Options &options, const std::string &ansi, std::string &error)
{
    Plan plan;
    if (!PlanLayout(options, ansi, plan, error))
        return false;

    Canvas canvas;
    if (!CreateCanvas(canvas, options.target, options.format, plan.cellWidth * plan.columns,
                      plan.cellHeight * plan.rows, error))
        return false;
    ZNV_Context *context = ZNV_Initialize();
    if (!context || !BindCanvas(context, canvas)) {
        if (context)
            ZNV_Release(context);
        DestroyCanvas(canvas);
        error = "library: could not make a context bound to the picture";
        return false;
    }
    ClearCanvas(canvas, options.background, options.transparent);
    SetCanvasRotation(canvas, TargetRadians(options.angle), TargetRadians(options.step),
                      options.orientation);
    const uint32_t ink = InkValue(canvas, options.color);

    bool ok = true;
    for (int32_t frame = 0; frame < options.frames && ok; ++frame) {
        const int32_t cell = options.frameFiles ? 0 : frame;
        const int32_t x = (cell % plan.columns) * plan.cellWidth + plan.penX;
        const int32_t y = (cell / plan.columns) * plan.cellHeight + plan.penY;
        ZNV_FontDesc font = MakeFontDesc(options);
        ZNV_TextRequest request = MakeRequest(options, ansi, ink, options.background);
        if (ZNV_DrwText(&request, x, y, context, &font) != 0) {
            error = "font '" + options.face + "': the library could not draw with it";
            ok = false;
            break;
        }
        if (options.frameFiles) {
            ok = WriteCanvas(options, canvas, FrameFileName(options.output, frame + 1), error);
            ClearCanvas(canvas, options.background, options.transparent);
        }
    }
    if (ok && !options.frameFiles)
        ok = WriteCanvas(options, canvas, options.output, error);
    // The font the library selected into our own DC goes with the context.
    if (canvas.dc)
        SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    ZNV_Release(context);
    DestroyCanvas(canvas);
    return ok;
}
