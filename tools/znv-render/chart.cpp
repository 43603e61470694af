/*
 * Draws two kinds of specimen picture: a grid of character codes, and one text repeated at rising
 * heights. Both check the font first, then measure through a Sheet bound to a small scratch
 * target, work out the picture size from the results, open the real canvas and draw on it. The
 * order matters, because the canvas cannot be sized before the measuring is done, and drawing
 * needs the ink value that Open sets. A failing step fills in the error and ends the rendering;
 * the Sheet's destructor cleans up.
 */
#include "chart.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "ansi_text.h"
#include "canvas.h"
#include "code_page.h"
#include "drawing.h"
#include "font_info.h"
#include "platform_api.h"
#include "render.h"

const char kWaterfallText[] = "The quick brown fox jumps over the lazy dog 0123456789";

namespace {

// Labels: a small fixed-pitch face, named loosely so that any installed
// mono face serves.
const char kLabelFace[] = "mono";
const int32_t kLabelHeight = 13;
const int32_t kPad = 4;
// Limit for each side of the picture, in pixels.
const int32_t kMaxSide = 16384;

struct Metrics {
    SIZE extent = {0, 0};
    TEXTMETRICA tm = {};
};

// One context that measures on a scratch target, then draws on the picture.
struct Sheet {
    const Options &options;
    ZNV_Context *context = ZNV_Initialize();
    Canvas scratch, canvas;
    uint32_t ink = 0;

    // The context needs some target before fonts can be measured; the real one has no size yet, so
    // a tiny bitmap stands in until Open.
    explicit Sheet(const Options &o) : options(o)
    {
        std::string ignored;
        CreateCanvas(scratch, TargetKind::FrameBuffer, ZNV_FORMAT_1BPP, 8, 8, ignored);
        if (context)
            BindCanvas(context, scratch);
    }
    ~Sheet()
    {
        // The context goes first, while the canvases whose target records it was bound to still
        // exist.
        if (context)
            ZNV_Release(context);
        DestroyCanvas(scratch);
        DestroyCanvas(canvas);
    }

    // The chosen font at `height`, and the labels' font.
    ZNV_FontDesc Font(int32_t height) const
    {
        // Works on a copy, so that everything but the height follows the user's choice.
        Options o = options;
        o.height = height;
        return MakeFontDesc(o);
    }
    static ZNV_FontDesc LabelFont()
    {
        // Starts from default options, so the style chosen for the specimen does not reach the
        // labels.
        Options o;
        o.face = kLabelFace;
        o.height = kLabelHeight;
        return MakeFontDesc(o);
    }

    // Leaves this font selected in the context. The results in `m` are complete only when it
    // returns true, since the first failing call stops the chain.
    bool Measure(ZNV_FontDesc font, const std::string &text, Metrics &m)
    {
        return ZNV_CreateFont(context, &font) == 0 && ZNV_GetTextExtent(context, text.c_str(), &m.extent) == 0 &&
               ZNV_GetTextMetrics(context, &m.tm) == 0;
    }

    int32_t CharWidth(ZNV_FontDesc font, unsigned code)
    {
        int32_t width = 0;
        if (ZNV_CreateFont(context, &font) != 0 || ZNV_GetCharWidth(context, code, &width) != 0)
            return 0;
        return width;
    }

    bool Open(int64_t width, int64_t height, std::string &error)
    {
        // The sizes arrive as 64-bit values and are checked here, before the casts below narrow
        // them.
        if (width > kMaxSide || height > kMaxSide) {
            error = "picture: " + std::to_string(width) + "x" + std::to_string(height) +
                    " is too large; choose a smaller height or range";
            return false;
        }
        // Has to be set before ClearCanvas, which acts on it.
        canvas.markBackground = !options.raw;
        if (!CreateCanvas(canvas, TargetKind::FrameBuffer, options.format, static_cast<int32_t>(width),
                          static_cast<int32_t>(height), error))
            return false;
        if (!BindCanvas(context, canvas)) {
            error = "library: ZNV_SetDevice failed";
            return false;
        }
        ClearCanvas(canvas, options.background, options.transparent);
        // Depends on the canvas format, so it can be found only now; Draw must not be called
        // before this.
        ink = InkValue(canvas, options.color);
        return true;
    }

    bool Draw(ZNV_FontDesc font, const std::string &text, int32_t x, int32_t y, std::string &error)
    {
        ZNV_TextRequest request = MakeRequest(options, text, ink, options.background);
        // Overrides the direction from the options, because the callers compute x as the left edge
        // of the text.
        request.direction = ZNV_DIR_LEFT_TO_RIGHT;
        if (ZNV_DrwText(&request, x, y, context, &font) == 0)
            return true;
        error = "font '" + std::string(font.faceName) + "': the library could not draw with it";
        return false;
    }

    // A grid line: the ink itself on the two-color formats, else a color
    // between ink and background.
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        const uint32_t c = options.color, b = options.background;
        // One part ink to three parts background: black on white gives 3 * 255 / 4 = 191 for each
        // channel, a light gray.
        const uint32_t mixed = RGB((GetRValue(c) + 3 * GetRValue(b)) / 4, (GetGValue(c) + 3 * GetGValue(b)) / 4,
                                   (GetBValue(c) + 3 * GetBValue(b)) / 4);
        // Both ends are included. The callers pass equal x or equal y values; anything else would
        // fill a rectangle.
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                PaintPixel(canvas, x, y, mixed);
    }
};

std::string Hex(unsigned value, const char *format)
{
    char text[16];
    snprintf(text, sizeof text, format, value);
    return text;
}

// A waterfall line: the text and its label on one baseline.
int32_t LineHeight(const Metrics &text, const Metrics &label)
{
    // Adds the larger ascent to the larger descent, taken separately because the two fonts may
    // each supply one. With ascent 5 and height 6 for the text, and 10 and 13 for the label, the
    // line is 10 + 3 = 13 high.
    return std::max(text.tm.tmAscent, label.tm.tmAscent) +
           std::max(text.extent.cy - text.tm.tmAscent, label.extent.cy - label.tm.tmAscent);
}

bool Finish(Sheet &sheet, std::string &error)
{
    return WritePicture(sheet.options, sheet.canvas, sheet.options.output, error);
}

}  // namespace

bool RenderChart(const Options &options, std::string &error)
{
    // Without UTF-8 a code is drawn as one byte, so 0xFF is the highest possible.
    if (options.chartLast > 0xFF && !DrawsUtf8()) {
        error = "--chart: codes beyond 0xFF are Unicode characters, which need UTF-8 mode (leave --code-page ansi out)";
        return false;
    }
    UsedFace used;
    if (!FindUsedFace(options, used, error))
        return false;
    Sheet sheet(options);
    if (!sheet.context) {
        error = "library: ZNV_Initialize failed";
        return false;
    }
    const ZNV_FontDesc font = sheet.Font(options.height);
    const ZNV_FontDesc label = Sheet::LabelFont();
    Metrics glyphs, labels;
    if (!sheet.Measure(font, "0", glyphs) || !sheet.Measure(label, "F_", labels)) {
        error = "font '" + AnsiToUtf8(options.face) + "': the library could not create or measure it";
        return false;
    }
    char heading[160];
    snprintf(heading, sizeof heading, "%s, height %d, code page %u", used.used.c_str(),
             static_cast<int>(options.height), static_cast<unsigned>(GetACP()));
    Metrics headingSize;
    sheet.Measure(label, heading, headingSize);

    const int32_t rowHead = labels.extent.cx + 2 * kPad;
    // Wide enough for the font's widest character and for a column label, with padding on both
    // sides.
    const int32_t cellW = std::max<int32_t>(glyphs.tm.tmMaxCharWidth, labels.extent.cx) + 2 * kPad;
    const int32_t cellH = glyphs.tm.tmHeight + 2 * kPad;
    const int32_t titleH = labels.extent.cy + 2 * kPad;
    // The heading's band comes first, then the column labels, then the grid.
    const int32_t top = titleH + labels.extent.cy + kPad;
    // A row covers sixteen codes that share all but the last hex digit: 0x25 to 0xFF gives rows 2
    // to 15, so 14 rows. The codes 0x20 to 0x24 of the first row stay blank.
    const unsigned firstRow = options.chartFirst >> 4, lastRow = options.chartLast >> 4;
    const int32_t rows = static_cast<int32_t>(lastRow - firstRow + 1);
    // The extra pixel holds the closing grid line. The products are taken in 64 bits so that a
    // huge range reaches the size check in Open without overflowing.
    const int64_t width = std::max<int64_t>(rowHead + 16 * int64_t(cellW) + 1, headingSize.extent.cx + 2 * kPad);
    const int64_t height = top + rows * int64_t(cellH) + 1;
    if (!sheet.Open(width, height, error))
        return false;

    const int32_t labelAscent = labels.tm.tmAscent;
    // The y given to Draw is the baseline, so the ascent is added to the top edge.
    if (!sheet.Draw(label, heading, kPad, kPad + labelAscent, error))
        return false;
    for (unsigned column = 0; column < 16; ++column) {
        const std::string text = Hex(column, "_%X");
        if (!sheet.Draw(label, text, rowHead + int32_t(column) * cellW + kPad, titleH + labelAscent, error))
            return false;
    }
    // One line more than there are rows; the last falls on the bottom pixel row, height - 1.
    for (int32_t row = 0; row <= rows; ++row)
        sheet.Line(rowHead, top + row * cellH, rowHead + 16 * cellW, top + row * cellH);
    for (int32_t column = 0; column <= 16; ++column)
        sheet.Line(rowHead + column * cellW, top, rowHead + column * cellW, top + rows * cellH);
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t y = top + row * cellH;
        const std::string text = Hex(firstRow + unsigned(row), "%X_");
        // Centers the label by its ascent: with cellH 28 and ascent 10 the baseline is 19 down,
        // leaving 9 pixels above and 9 below.
        if (!sheet.Draw(label, text, kPad, y + (cellH + labelAscent) / 2, error))
            return false;
        for (unsigned column = 0; column < 16; ++column) {
            // Row 4 and column 1 give 0x41.
            const unsigned code = ((firstRow + unsigned(row)) << 4) | column;
            // A lead byte of a double-byte code page is no character alone;
            // in UTF-8 mode the codes are scalar values (surrogates are none).
            const bool utf8 = DrawsUtf8();
            if (code < unsigned(options.chartFirst) || code > unsigned(options.chartLast) ||
                (!utf8 && IsDBCSLeadByte(static_cast<BYTE>(code))))
                continue;
            const std::string character = utf8 ? Utf8OfScalar(code) : std::string(1, static_cast<char>(code));
            if (character.empty())
                continue;
            const int32_t advance = sheet.CharWidth(font, code);
            // Centers the character by its advance. When the width cannot be read the advance is
            // 0, and the character starts at the middle of the cell.
            const int32_t x = rowHead + int32_t(column) * cellW + (cellW - advance) / 2;
            if (!sheet.Draw(font, character, x, y + kPad + glyphs.tm.tmAscent, error))
                return false;
        }
    }
    return Finish(sheet, error);
}

// Goes through the heights twice, first to measure and then to draw, because the picture must be
// opened at its full size before the first line is drawn.
bool RenderWaterfall(const Options &options, const std::string &ansi, std::string &error)
{
    UsedFace used;
    if (!FindUsedFace(options, used, error))
        return false;
    Sheet sheet(options);
    if (!sheet.context) {
        error = "library: ZNV_Initialize failed";
        return false;
    }
    const ZNV_FontDesc label = Sheet::LabelFont();
    Metrics labels;
    // Three digits set the width of the label column.
    if (!sheet.Measure(label, "000", labels)) {
        error = "font '" + std::string(kLabelFace) + "': the library could not measure labels";
        return false;
    }
    std::vector<Metrics> lines;
    // Starts with the padding above the first line; each line then adds its own below.
    int64_t width = 0, height = kPad;
    for (int32_t size = options.waterfallFrom; size <= options.waterfallTo; ++size) {
        Metrics m;
        if (!sheet.Measure(sheet.Font(size), ansi, m)) {
            error = "font '" + AnsiToUtf8(options.face) + "': the library could not create or measure it";
            return false;
        }
        width = std::max<int64_t>(width, m.extent.cx);
        height += LineHeight(m, labels) + kPad;
        lines.push_back(m);
    }
    // One padding stands left of the label and two between it and the text.
    const int32_t column = labels.extent.cx + 3 * kPad;
    if (!sheet.Open(column + width + options.margin, height + options.margin, error))
        return false;
    int32_t top = kPad;
    for (int32_t size = options.waterfallFrom; size <= options.waterfallTo; ++size) {
        // The first pass stored the heights in order, so the index is the distance from the
        // smallest.
        const Metrics &m = lines[static_cast<size_t>(size - options.waterfallFrom)];
        // Text and label share this baseline, which lies below the top by the same larger ascent
        // that LineHeight uses.
        const int32_t baseline = top + std::max<int32_t>(m.tm.tmAscent, labels.tm.tmAscent);
        if (!sheet.Draw(label, std::to_string(size), kPad, baseline, error) ||
            !sheet.Draw(sheet.Font(size), ansi, column, baseline, error))
            return false;
        // Must advance exactly as the first pass added up the height, or the last lines would miss
        // the space reserved for them.
        top += LineHeight(m, labels) + kPad;
    }
    return Finish(sheet, error);
}
