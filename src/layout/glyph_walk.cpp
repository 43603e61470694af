// ZNV_ExtTextOut: prepares the string for its direction, sets up the
// rotation, then walks the string: a line break moves the pen to the next
// line, any other character is fetched as a one-bit glyph, handed row by row
// to a writer, and the pen advances by its cell increment.
#include <stdlib.h>
#include <string.h>

#include "context/attributes.h"
#include "context/context.h"
#include "layout/glyph_buffer.h"
#include "layout/layout_prep.h"
#include "layout/line_break.h"
#include "layout/pen.h"
#include "layout/rotation.h"
#include "raster/device_writer.h"
#include "raster/glyph_writer.h"

namespace {

const int32_t LINE_BREAK_MARKER = -32768;
const int32_t GLYPH_FAILED = -1; // GDI_ERROR as a signed result

// Everything the walk needs, fixed for one draw call except the pen, the
// line count and the glyph buffer.
struct Walk {
    ZNV_Context *context;
    HDC dc; // the active DC: nothing in a draw changes what it is
    const MAT2 *matrix;
    int32_t orientation;
    COLORREF color;
    struct RasterState raster; // the frame buffer's, when one is bound
    bool family9x;        // GetVersion bit 31: cell increment y runs the other way
    bool leadBytes;       // the ANSI code page has double-byte characters
    struct Pen pen;
    struct Pen lineBase;  // where the line breaks count from
    int32_t lineCount;
    struct GlyphBuffer glyph;
};

// One character of the walked string, read once for both glyph queries and
// the step.
struct Character {
    UINT code;
    bool hasCode;  // false for a lead byte with no trail byte before the NUL
    int32_t bytes; // the step: as _mbsinc, but never past the NUL
};

// Whether the process's ANSI code page has lead bytes at all: in the
// single-byte code pages none is, and the walk asks no byte.
bool HasLeadBytes(UINT codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

Character ReadCharacter(const char *position, bool leadBytes)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(position);
    Character c = {p[0], true, 1};
    if (leadBytes && IsDBCSLeadByte(p[0])) {
        if (p[1] == 0) {
            c.hasCode = false;
        } else {
            c.code = (UINT)p[0] * 256u + p[1];
            c.bytes = 2;
        }
    }
    return c;
}

// GetGlyphOutlineA for one character (size 0 and no buffer ask for the
// size). A character without a code asks for nothing.
int32_t FetchGlyph(const Walk *walk, const Character &c, DWORD size, void *buffer)
{
    if (!c.hasCode || !walk->dc)
        return GLYPH_FAILED;
    return (int32_t)GetGlyphOutlineA(walk->dc, c.code & 0xFFFF, GGO_BITMAP,
                                     walk->context->glyphMetrics, size, buffer, walk->matrix);
}

void BreakLine(Walk *walk, const char **cursor)
{
    walk->lineCount = WrapAdd(walk->lineCount, 1);
    PlaceLine(walk->orientation, &walk->pen, walk->lineBase, BoundAngle(walk->context),
              walk->context->logFont->lfHeight, walk->lineCount);
    *cursor += LineBreakLength(*cursor);
}

// The line-break marker after a break (pen and cursor already moved), else
// the glyph's bitmap size: above 0 to draw, 0 for a blank glyph, below 0
// when the query failed.
int32_t QueryGlyphSize(Walk *walk, const char **cursor, Character *c)
{
    if (LineBreakLength(*cursor) > 0) {
        BreakLine(walk, cursor);
        return LINE_BREAK_MARKER;
    }
    *c = ReadCharacter(*cursor, walk->leadBytes);
    int32_t r = FetchGlyph(walk, *c, 0, nullptr);
    if (walk->family9x) {
        GLYPHMETRICS *metrics = walk->context->glyphMetrics;
        metrics->gmCellIncY = (SHORT)(-(int32_t)metrics->gmCellIncY);
    }
    return r;
}

// Hands the glyph's rows to the target's writer, bottom row first.
void WriteGlyphRows(const Walk *walk, const uint8_t *bits, int32_t height, int32_t originX,
                    int32_t originY, int32_t rowBytes)
{
    const ZNV_Context *context = walk->context;
    const bool flipped = walk->orientation >= 2;
    const bool mirrored = walk->orientation & 1;
    int32_t row = flipped ? WrapSub(WrapAdd(walk->pen.y, originY), height)
                          : WrapSub(WrapAdd(walk->pen.y, height), originY);
    const int32_t rowStep = flipped ? 1 : -1;
    const int32_t column = mirrored ? WrapSub(walk->pen.x, originX) : WrapAdd(walk->pen.x, originX);

    if (context->bitmap) {
        const GlyphImage glyph = {bits, height, rowBytes, row, rowStep, column};
        WriteGlyph(&walk->raster, &glyph);
    } else if (context->device) {
        const ZNV_DeviceTarget *target = context->device;
        for (int32_t i = 1; i <= height; ++i, row = WrapAdd(row, rowStep)) {
            const uint8_t *source = bits + (size_t)(height - i) * (size_t)rowBytes;
            int32_t cursor = column;
            if (mirrored)
                PlotRowMirrored(target, source, &cursor, row, rowBytes, walk->color);
            else
                PlotRowForward(target, source, &cursor, row, rowBytes, walk->color);
        }
    }
}

// Fetches the bitmap of the character (its size query gave
// `size`), writes it and returns its cell increment in *dx, *dy.
void DrawGlyph(Walk *walk, const Character &c, int32_t size, int32_t *dx, int32_t *dy)
{
    GLYPHMETRICS *metrics = walk->context->glyphMetrics;
    // Should the bitmap query fail, the size query's increment still holds.
    *dx = metrics->gmCellIncX;
    *dy = metrics->gmCellIncY;

    uint8_t *bits = ReserveGlyphBuffer(&walk->glyph, (size_t)size);
    if (!bits)
        return;
    int32_t r = FetchGlyph(walk, c, (DWORD)size, bits);
    if (r < 0)
        return;
    *dx = metrics->gmCellIncX;
    *dy = walk->family9x ? -(int32_t)metrics->gmCellIncY : metrics->gmCellIncY;

    if (walk->orientation < 0 || walk->orientation > 3)
        return;
    const uint64_t width = metrics->gmBlackBoxX;
    const uint64_t height = metrics->gmBlackBoxY;
    const uint64_t rowBytes = ((width + 31) >> 5) * 4;
    // Rows the platform claims beyond the bytes it returned are not read.
    if (height == 0 || rowBytes * height > (uint64_t)size)
        return;
    WriteGlyphRows(walk, bits, (int32_t)height, metrics->gmptGlyphOrigin.x,
                   metrics->gmptGlyphOrigin.y, (int32_t)rowBytes);
}

void GlyphStep(Walk *walk, const char **cursor)
{
    Character c;
    int32_t r = QueryGlyphSize(walk, cursor, &c);
    if (r == LINE_BREAK_MARKER)
        return;
    int32_t dx = 0;
    int32_t dy = 0;
    if (r > 0) {
        DrawGlyph(walk, c, r, &dx, &dy);
    } else if (r == 0) {
        // A blank glyph (a space) still has its cell.
        dx = walk->context->glyphMetrics->gmCellIncX;
        dy = walk->context->glyphMetrics->gmCellIncY;
    }
    // A failed query advances by nothing: its metrics are stale.
    *cursor += c.bytes;
    AdvancePen(walk->orientation, &walk->pen, dx, dy);
}

// The request's text as at most `length` bytes, fewer where a NUL comes
// first, so that the copies made from it always fit.
int32_t UsableLength(const ZNV_TextRequest *request)
{
    if (!request || !request->text || request->length <= 0)
        return 0;
    const void *nul = memchr(request->text, 0, (size_t)request->length);
    if (nul)
        return (int32_t)(static_cast<const char *>(nul) - request->text);
    return request->length;
}

} // namespace

extern "C" int32_t ZNV_ExtTextOut(ZNV_Context *context, int32_t x, int32_t y,
                                  const ZNV_TextRequest *request, const ZNV_FontDesc *)
{
    if (!context)
        return -1;

    Walk walk;
    walk.context = context;
    walk.dc = ActiveDC(context);
    // The colour is read once: the platform's value as it stands, 0 with no
    // active DC.
    walk.color = QueryTextColor(context);
    walk.orientation = BoundOrientation(context);
    walk.pen.x = x;
    walk.pen.y = y;
    walk.lineCount = 0;
    walk.family9x = (GetVersion() & 0x80000000u) != 0;
    walk.leadBytes = HasLeadBytes(GetACP());

    // The line pitch is the font's height; with no font to read there is
    // no pitch.
    if (GetObjectA(context->font, (int)sizeof(LOGFONTA), context->logFont) == 0)
        context->logFont->lfHeight = 0;

    int32_t length = UsableLength(request);
    if ((size_t)length > (SIZE_MAX - 2) / 4)
        length = 0;
    const int32_t direction = request ? request->direction : 0;
    // Text copy and layout buffer in one block: length + 1 and 3 * length + 1.
    char *textCopy = static_cast<char *>(malloc((size_t)length * 4 + 2));
    if (!textCopy) {
        // Nothing can be drawn, but the angle keeps its step per draw.
        MAT2 matrix;
        SetupRotation(context, &matrix);
        return 0;
    }
    char *layout = textCopy + length + 1;
    if (length > 0)
        memcpy(textCopy, request->text, (size_t)length);
    textCopy[length] = 0;
    layout[0] = 0; // a direction outside the four codes leaves it empty

    MAT2 matrix;
    SIZE extent = {0, 0};
    PrepareLayout(context, &extent, length, direction, textCopy, layout, &walk.pen.x,
                  &walk.pen.y);
    SetupRotation(context, &matrix);
    walk.matrix = &matrix;
    walk.raster = PrepareRaster(context->bitmap, walk.orientation, walk.color);
    // Later lines start from the pen as the preparation left it, so that the
    // reversed directions keep their moved start on every line.
    walk.lineBase = walk.pen;

    InitGlyphBuffer(&walk.glyph);
    const char *cursor = layout;
    while (*cursor)
        GlyphStep(&walk, &cursor);
    FreeGlyphBuffer(&walk.glyph);

    free(textCopy);
    return 0;
}
