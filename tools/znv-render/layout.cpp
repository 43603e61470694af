#include "layout.h"

#include <math.h>

#include <algorithm>

#include "ansi_text.h"
#include "canvas.h"
#include "drawing.h"

namespace {

// A box relative to the pen; right and bottom are exclusive.
struct Box {
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;

    void Add(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
    {
        if (empty) {
            left = x0, top = y0, right = x1, bottom = y1;
            empty = false;
            return;
        }
        left = std::min(left, x0);
        top = std::min(top, y0);
        right = std::max(right, x1);
        bottom = std::max(bottom, y1);
    }
};

// What the walked string measures: the text itself, or for the vertical
// directions one character a line.
std::string WalkedForm(const std::string &text, int32_t direction)
{
    if (direction != ZNV_DIR_VERTICAL && direction != ZNV_DIR_VERTICAL_REVERSED)
        return text;
    // The break after the last character starts no visible line.
    std::string vertical;
    for (char c : text) {
        if (!vertical.empty())
            vertical += "\r\n";
        vertical += c;
    }
    return vertical;
}

// The extent box of the text block, turned by `angle` about the pen and
// mirrored by the axis orientation. u runs along the baseline, v down.
void AddExtentBox(Box &box, const SIZE &extent, const TEXTMETRICA &tm, int32_t fontHeight, double angle,
                  int32_t orientation)
{
    double vTop = -tm.tmAscent, vBottom = extent.cy - tm.tmAscent;
    if (fontHeight < 0) {
        // A negative height makes the line pitch negative: later lines go up.
        vTop = -tm.tmAscent - (extent.cy - tm.tmHeight);
        vBottom = tm.tmHeight - tm.tmAscent;
    }
    const double c = cos(angle), s = sin(angle);
    const double sx = (orientation & 1) ? -1.0 : 1.0, sy = (orientation & 2) ? -1.0 : 1.0;
    const double us[2] = {0.0, static_cast<double>(extent.cx)}, vs[2] = {vTop, vBottom};
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    for (double u : us) {
        for (double v : vs) {
            const double x = sx * (u * c + v * s), y = sy * (-u * s + v * c);
            x0 = first ? x : std::min(x0, x), x1 = first ? x : std::max(x1, x);
            y0 = first ? y : std::min(y0, y), y1 = first ? y : std::max(y1, y);
            first = false;
        }
    }
    // Corners are pixel edges; the box covers the pixels between them.
    box.Add(static_cast<int64_t>(floor(x0 + 1e-9)), static_cast<int64_t>(floor(y0 + 1e-9)),
            static_cast<int64_t>(ceil(x1 - 1e-9)), static_cast<int64_t>(ceil(y1 - 1e-9)));
}

void AddInk(Box &box, const Canvas &scratch, int32_t penX, int32_t penY)
{
    for (int32_t y = 0; y < scratch.height; ++y) {
        const uint8_t *row = scratch.pixels + static_cast<size_t>(y) * scratch.rowBytes;
        for (size_t i = 0; i < scratch.rowBytes; ++i) {
            if (!row[i])
                continue;
            for (int bit = 0; bit < 8; ++bit) {
                if (row[i] & (0x80 >> bit)) {
                    const int64_t x = static_cast<int64_t>(8 * i) + bit - penX;
                    box.Add(x, y - penY, x + 1, y - penY + 1);
                }
            }
        }
    }
}

bool Fail(std::string &error, const std::string &what)
{
    error = what;
    return false;
}

// The contact sheet's columns and rows for the plan's cell.
bool Arrange(const Options &options, Plan &plan, std::string &error)
{
    plan.columns = options.frameFiles ? 1 : options.columns;
    if (plan.columns == 0)
        plan.columns = static_cast<int32_t>(ceil(sqrt(static_cast<double>(options.frames))));
    plan.columns = std::min(plan.columns, options.frameFiles ? 1 : options.frames);
    plan.rows = options.frameFiles ? 1 : (options.frames + plan.columns - 1) / plan.columns;
    const int64_t width = int64_t(plan.cellWidth) * plan.columns;
    const int64_t height = int64_t(plan.cellHeight) * plan.rows;
    if (width > 16384 || height > 16384 || width * height > (int64_t(1) << 26))
        return Fail(error, "picture: " + std::to_string(width) + "x" + std::to_string(height) +
                               " is too large; use --columns, --frame-files or a smaller --size");
    return true;
}

}  // namespace

bool PlanLayout(const Options &options, const std::string &ansi, Plan &plan, std::string &error)
{
    ZNV_Context *context = ZNV_Initialize();
    if (!context)
        return Fail(error, "library: ZNV_Initialize failed");
    std::string walked = WalkedForm(ansi, options.direction);
    ZNV_FontDesc font = MakeFontDesc(options);

    // Measure on a small frame buffer first, to size the trial draw.
    Canvas scratch;
    std::string canvasError;
    CreateCanvas(scratch, TargetKind::FrameBuffer, ZNV_FORMAT_1BPP, 8, 8, canvasError);
    BindCanvas(context, scratch);
    SIZE extent = {0, 0};
    TEXTMETRICA tm = {};
    const int32_t created = ZNV_CreateFont(context, &font);
    if (created != 0 || ZNV_GetTextExtent(context, walked.c_str(), &extent) != 0 ||
        ZNV_GetTextMetrics(context, &tm) != 0) {
        ZNV_Release(context);
        return Fail(error, "font '" + AnsiToUtf8(options.face) + "': the library could not create or measure it");
    }

    if (options.haveSize && options.haveStart) {
        ZNV_Release(context);
        DestroyCanvas(scratch);
        plan.cellWidth = options.imageWidth;
        plan.cellHeight = options.imageHeight;
        plan.penX = options.startX;
        plan.penY = options.startY;
        return Arrange(options, plan, error);
    }

    // The trial draw's area around the pen: the turned extent box when every
    // frame has the same angle, else the disc that the extent sweeps; with
    // slack for bearings and slants, and room for the pen moves of the
    // reversed directions (less than the width, or the height a character).
    SIZE given = extent;
    if (walked != ansi)
        ZNV_GetTextExtent(context, ansi.c_str(), &given);
    int64_t moved = 0;
    if (options.direction == ZNV_DIR_RIGHT_TO_LEFT)
        moved = given.cx;
    else if (options.direction == ZNV_DIR_VERTICAL_REVERSED)
        moved = static_cast<int64_t>(ansi.size()) * given.cy;
    // Ink reaches past the extent by a bearing or a slant: less than a
    // height and the widest character.
    const int64_t slack = std::abs(options.height) + tm.tmMaxCharWidth + 16 + moved;
    Box area;
    if (options.step == 0.0) {
        AddExtentBox(area, extent, tm, options.height, TargetRadians(options.angle), options.orientation);
    } else {
        const int64_t r = static_cast<int64_t>(
            ceil(hypot(static_cast<double>(extent.cx), static_cast<double>(extent.cy) + tm.tmHeight)));
        area.Add(-r, -r, r + 1, r + 1);
    }
    const int64_t areaWidth = area.right - area.left + 2 * slack;
    const int64_t areaHeight = area.bottom - area.top + 2 * slack;
    // One bit a pixel: 128 MiB at most.
    if (areaWidth > 32767 || areaHeight > 32767 || areaWidth * areaHeight > (int64_t(1) << 30)) {
        ZNV_Release(context);
        DestroyCanvas(scratch);
        return Fail(error, "text: too large to size the picture; give --size and --at");
    }
    DestroyCanvas(scratch);
    if (!CreateCanvas(scratch, TargetKind::FrameBuffer, ZNV_FORMAT_1BPP, static_cast<int32_t>(areaWidth),
                      static_cast<int32_t>(areaHeight), canvasError)) {
        ZNV_Release(context);
        return Fail(error, canvasError);
    }
    BindCanvas(context, scratch);
    const int32_t penX = static_cast<int32_t>(slack - area.left);
    const int32_t penY = static_cast<int32_t>(slack - area.top);
    Box box;
    for (int32_t frame = 0; frame < options.frames; ++frame) {
        ClearCanvas(scratch, 0, false);
        SetCanvasRotation(scratch, TargetRadians(FrameDegrees(options, frame)), 0.0, options.orientation);
        font = MakeFontDesc(options);
        ZNV_TextRequest request = MakeRequest(options, ansi, 1, 0);
        if (ZNV_DrwText(&request, penX, penY, context, &font) != 0) {
            ZNV_Release(context);
            DestroyCanvas(scratch);
            return Fail(error, "font '" + AnsiToUtf8(options.face) + "': the library could not draw with it");
        }
        AddInk(box, scratch, penX, penY);
        // The reversed directions start away from the pen; their extent box
        // would only add empty space.
        if (options.direction == ZNV_DIR_LEFT_TO_RIGHT || options.direction == ZNV_DIR_VERTICAL)
            AddExtentBox(box, extent, tm, options.height, CanvasAngle(scratch), options.orientation);
    }
    ZNV_Release(context);
    DestroyCanvas(scratch);
    if (box.empty)
        box.Add(0, -tm.tmAscent, 1, tm.tmDescent);

    const int64_t boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
    int64_t cellWidth, cellHeight, startX, startY;
    if (options.haveSize) {
        cellWidth = options.imageWidth;
        cellHeight = options.imageHeight;
        startX = (cellWidth - boxWidth) / 2 - box.left;
        startY = (cellHeight - boxHeight) / 2 - box.top;
    } else if (options.haveStart) {
        startX = options.startX;
        startY = options.startY;
        cellWidth = std::max<int64_t>(1, startX + box.right + options.margin);
        cellHeight = std::max<int64_t>(1, startY + box.bottom + options.margin);
        plan.cropLeft = std::max<int64_t>(0, -(startX + box.left));
        plan.cropTop = std::max<int64_t>(0, -(startY + box.top));
    } else {
        startX = options.margin - box.left;
        startY = options.margin - box.top;
        cellWidth = boxWidth + 2 * options.margin;
        cellHeight = boxHeight + 2 * options.margin;
    }
    if (cellWidth > 16384 || cellHeight > 16384)
        return Fail(error, "picture: larger than 16384 pixels a side");
    plan.cellWidth = static_cast<int32_t>(cellWidth);
    plan.cellHeight = static_cast<int32_t>(cellHeight);
    plan.penX = static_cast<int32_t>(startX);
    plan.penY = static_cast<int32_t>(startY);
    return Arrange(options, plan, error);
}
