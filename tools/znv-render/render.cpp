/*
 * Turns the parsed options and the text into pixels and passes them on as a PNG or raw bytes.
 * RenderText finds the face, plans the cells, then binds one library context to one canvas and
 * draws the frames into it in turn. WritePicture runs once at the end for a sheet of frames, or
 * after each frame when every frame has its own file, in which case the canvas is cleared and
 * reused. A step that fails returns false with the reason in `error`, and the canvas outlives the
 * context bound to it.
 */
#include "render.h"

#include <stdio.h>

#include "ansi_text.h"
#include "drawing.h"
#include "font_info.h"
#include "layout.h"
#include "output_file.h"
#include "png_writer.h"
#include "progress.h"
#include "query_context.h"

std::string FrameFileName(const std::string &output, int frame)
{
    char number[16];
    snprintf(number, sizeof number, "-%03d", frame);
    const size_t slash = output.find_last_of("/\\");
    const size_t dot = output.rfind('.');
    // A dot before the last slash belongs to a directory, so "out.d/pic" becomes "out.d/pic-003"
    // rather than being split inside "out.d". The number is padded to three digits but not cut:
    // frame 1000 gives "-1000".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return output + number;
    return output.substr(0, dot) + number + output.substr(dot);
}

bool WritePicture(const Options &options, const Canvas &canvas, const std::string &path, std::string &error)
{
    std::string bytes;
    if (options.raw) {
        // Static, so a run that writes many frame files describes the layout once; they all come
        // from the same canvas.
        static bool told = false;
        if (!told) {
            const int bits = canvas.format == ZNV_FORMAT_1BPP    ? 1
                             : canvas.format == ZNV_FORMAT_8BPP  ? 8
                             : canvas.format == ZNV_FORMAT_24BPP ? 24
                                                                 : 32;
            fprintf(stderr, "znv-render: raw format=%d bits=%d width=%d height=%d stride=%lu\n", canvas.format, bits,
                    canvas.width, canvas.height, static_cast<unsigned long>(canvas.rowBytes));
            told = true;
        }
        bytes.assign(reinterpret_cast<const char *>(canvas.pixels),
                     canvas.rowBytes * static_cast<size_t>(canvas.height));
    } else {
        PngImage image;
        CanvasToPng(canvas, options.color, options.background, options.transparent, image);
        if (!EncodePng(image, bytes, error)) {
            // The encoder is not given the path, so it is added here; WriteOutput puts it in its
            // own messages.
            error = "output '" + path + "': " + error;
            return false;
        }
    }
    return WriteOutput(path, bytes, error);
}

bool RenderText(const Options &options, const std::string &ansi, std::string &error)
{
    // The library's rule, easily met by those who give an em size: the
    // font's cell height gives the same glyphs with lines going down.
    if (options.height < 0 && options.direction <= ZNV_DIR_RIGHT_TO_LEFT &&
        ansi.find_first_of("\r\n") != std::string::npos) {
        QueryContext q;
        ZNV_FontDesc font = MakeFontDesc(options);
        TEXTMETRICA tm = {};
        if (q.Open(error) && ZNV_CreateFont(q.context, &font) == 0 && ZNV_GetTextMetrics(q.context, &tm) == 0)
            fprintf(stderr,
                    "znv-render: note: a negative height (%d, an em height) stacks each later line above the one "
                    "before; -s %d, its cell height, is about the same size with lines going down\n",
                    static_cast<int>(options.height), static_cast<int>(tm.tmHeight));
        // The note is optional: a failed Open leaves its message in `error`, which must not pass
        // for a failure of the drawing.
        error.clear();
    }
    UsedFace face;
    if (!FindUsedFace(options, face, error))
        return false;
    Plan plan;
    if (!PlanLayout(options, ansi, plan, error))
        return false;
    if (plan.cropLeft || plan.cropTop)
        fprintf(stderr,
                "znv-render: warning: --at %d,%d cuts the text (%lld pixels left of the "
                "picture, %lld above); give --size or a larger --at\n",
                options.startX, options.startY, static_cast<long long>(plan.cropLeft),
                static_cast<long long>(plan.cropTop));

    Canvas canvas;
    canvas.markBackground = !options.raw;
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
    const uint32_t ink = InkValue(canvas, options.color);

    bool ok = true;
    Progress progress(options.frames);
    for (int32_t frame = 0; frame < options.frames && ok; ++frame) {
        progress.Step(frame);
        // A sheet fills row by row: with 4 columns, frame 5 lands in column 1 of row 1, counting
        // from 0. Separate files draw every frame in cell 0.
        const int32_t cell = options.frameFiles ? 0 : frame;
        const int32_t x = (cell % plan.columns) * plan.cellWidth + plan.penX;
        const int32_t y = (cell / plan.columns) * plan.cellHeight + plan.penY;
        // Each frame's angle is handed over as it is to be drawn, with no
        // step for the library to add.
        SetCanvasRotation(canvas, TargetRadians(FrameDegrees(options, frame)), 0.0, options.orientation);
        ZNV_FontDesc font = MakeFontDesc(options);
        ZNV_TextRequest request = MakeRequest(options, ansi, ink, options.background);
        if (ZNV_DrwText(&request, x, y, context, &font) != 0) {
            error = "font '" + AnsiToUtf8(options.face) + "': the library could not draw with it";
            ok = false;
            break;
        }
        if (options.frameFiles) {
            // File numbers start at 1 while frames count from 0. A failed write ends the loop
            // through `ok`, and the files already written stay.
            ok = WritePicture(options, canvas, FrameFileName(options.output, frame + 1), error);
            // Without this the next frame would be drawn over this one, as both use the same cell.
            ClearCanvas(canvas, options.background, options.transparent);
        }
    }
    if (ok)
        progress.Step(options.frames);
    if (ok && !options.frameFiles)
        ok = WritePicture(options, canvas, options.output, error);
    // The font the library selected into our own DC goes with the context.
    if (canvas.dc)
        SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    // The context goes first, since it is still bound to the canvas.
    ZNV_Release(context);
    DestroyCanvas(canvas);
    return ok;
}
