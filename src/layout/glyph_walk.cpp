// The draw: prepares the string for its direction, sets up the rotation,
// then walks the string: a line break moves the pen to the next
// line, any other character is fetched as a one-bit glyph, handed row by row
// to a writer, and the pen advances by its cell increment.
#include <stdlib.h>
#include <string.h>

#include "context/attributes.h"
#include "context/context.h"
#include "layout/glyph_buffer.h"
#include "layout/glyph_memo.h"
#include "layout/glyph_walk.h"
#include "layout/layout_prep.h"
#include "layout/line_break.h"
#include "layout/pen.h"
#include "layout/rotation.h"
#include "layout/short_copy.h"
#include "layout/text_extent.h"
#include "layout/utf8_text.h"
#include "platform/fast_paths.h"
#include "raster/device_writer.h"
#include "raster/glyph_writer.h"
#include "raster/placed_glyph.h"

namespace {

const int32_t GLYPH_FAILED = -1;  // GDI_ERROR as a signed result

// Everything the walk needs, fixed for one draw call except the pen, the
// line count and the glyph buffer.
struct Walk {
    ZNV_Context *context;
    HDC dc;  // the active DC: nothing in a draw changes what it is
    const MAT2 *matrix;
    int32_t orientation;
    COLORREF color;
    struct RasterState raster;  // the frame buffer's, when one is bound
    bool family9x;              // GetVersion bit 31: cell increment y runs the other way
    bool leadBytes;             // the ANSI code page has double-byte characters
    bool singleByte;            // the ANSI code page is one of the single-byte ones
    bool utf8;                  // the ANSI code page is UTF-8: characters are its sequences
    UINT codePage;              // the ANSI code page
    bool queryFailed;           // a glyph size query failed
    bool topFirst;              // the next whole glyph's row order (alternates)
    struct Pen pen;
    struct Pen lineBase;  // where the line breaks count from
    int32_t lineCount;
    // Read on failures only, so kept apart from what every glyph reads.
    Result error;    // the last glyph call that failed and set a code
    DWORD lastCode;  // the last-error code as the walk last saw it
    struct GlyphBuffer glyph;
    struct GlyphMemo *memo;  // null: every character is asked for
};

// A call makes its own memo (glyph_memo.h) for long texts only, where
// repeats pay for the copies; a key the context keeps a set for uses that.
const int32_t MEMO_MIN_LENGTH = 64;

// One character of the walked string, read once for both glyph queries and
// the step.
struct Character {
    UINT code;
    bool hasCode;   // false for a lead byte with no trail byte before the NUL
    int32_t bytes;  // the step: as _mbsinc, but never past the NUL
    bool wide;      // `code` is a UTF-16 unit, asked for by the wide calls
};

// Whether the process's ANSI code page has lead bytes at all: in the
// single-byte code pages none is, and the walk asks no byte.
bool HasLeadBytes(UINT codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

// The Windows ANSI code pages of one byte a character, where a character
// decodes alone as it does within its line.
bool IsSingleByte(UINT codePage)
{
    return codePage == 874 || (codePage >= 1250 && codePage <= 1258);
}

Character ReadCharacter(const char *position, bool leadBytes)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(position);
    Character c = {p[0], true, 1, false};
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

// A glyph call that failed. Some failures set no code (a glyph the font
// cannot load): only one that changed the code is the walk's error, which
// the draw leaves unless a later call sets another. Out of line: the glyph
// path stays as short as it was without it.
__attribute__((noinline, cold)) void NoteFailedCall(Walk *walk)
{
    const DWORD code = GetLastError();
    if (code != walk->lastCode) {
        walk->error = Failure(code);
        walk->lastCode = code;
    }
}

// GetGlyphOutlineA for one character (size 0 and no buffer ask for the
// size). A character without a code asks for nothing.
int32_t FetchGlyph(Walk *walk, const Character &c, DWORD size, void *buffer)
{
    if (!c.hasCode || !walk->dc)
        return GLYPH_FAILED;
    const DWORD result = c.wide ? GetGlyphOutlineW(walk->dc, c.code, GGO_BITMAP, walk->context->glyphMetrics, size,
                                                   buffer, walk->matrix)
                                : GetGlyphOutlineA(walk->dc, c.code & 0xFFFF, GGO_BITMAP, walk->context->glyphMetrics,
                                                   size, buffer, walk->matrix);
    if (result == GDI_ERROR)
        NoteFailedCall(walk);
    return (int32_t)result;
}

// The pen at the start of the next line.
void BreakLine(Walk *walk)
{
    walk->lineCount = WrapAdd(walk->lineCount, 1);
    PlaceLine(walk->orientation, &walk->pen, walk->lineBase, BoundAngle(walk->context),
              walk->context->logFont->lfHeight, walk->lineCount);
}

// How far a glyph moves the pen.
struct Step {
    int32_t dx;
    int32_t dy;
};

// The cell increment of a metrics record, sign-extended; `negateY` for the
// 9x family's vertical sense when the record holds the platform's value.
Step CellIncrement(const GLYPHMETRICS &metrics, bool negateY)
{
    const int32_t dy = metrics.gmCellIncY;
    return Step{metrics.gmCellIncX, negateY ? -dy : dy};
}

// The size query leaves the 9x family's vertical increment negated in the
// record (in 16 bits), where no later fetch writes it again.
void NegateRecordedCellIncY(const Walk *walk)
{
    if (walk->family9x) {
        GLYPHMETRICS *metrics = walk->context->glyphMetrics;
        metrics->gmCellIncY = (SHORT)(-(int32_t)metrics->gmCellIncY);
    }
}

// Which rows of the glyph bitmap are handed over, and from which column:
// all of it, or the part the platform returned.
struct GlyphRows {
    const uint8_t *bits;
    int32_t first;  // bitmap row of the first row in `bits` (0: the top row)
    int32_t count;
    int32_t rowBytes;
    int32_t left;  // bitmap column of bit 7 of each row's first byte
};

// Where a glyph `height` rows high with its origin at the pen lands: the
// target row of its bottom row and the column of each row's first bit.
struct Landing {
    int32_t row;
    int32_t column;
};

// In wrapping arithmetic, so the landing from the pen is the landing from
// (0, 0) moved by the pen.
Landing LandAt(int32_t orientation, Pen pen, int32_t height, int32_t originX, int32_t originY)
{
    const bool flipped = orientation >= 2;
    const bool mirrored = orientation & 1;
    return Landing{flipped ? WrapSub(WrapAdd(pen.y, originY), height) : WrapSub(WrapAdd(pen.y, height), originY),
                   mirrored ? WrapSub(pen.x, originX) : WrapAdd(pen.x, originX)};
}

Landing LandAtPen(const Walk *walk, int32_t height, int32_t originX, int32_t originY)
{
    return LandAt(walk->orientation, walk->pen, height, originX, originY);
}

// Hands the glyph's rows to the target's writer, bottom row first.
void WriteGlyphRows(const Walk *walk, const GlyphRows &rows, int32_t height, int32_t originX, int32_t originY)
{
    const ZNV_Context *context = walk->context;
    const bool mirrored = walk->orientation & 1;
    const int32_t rowStep = walk->orientation >= 2 ? 1 : -1;
    const Landing at = LandAtPen(walk, height, originX, originY);
    // Rows below the part move the start row; columns left of it, the column.
    int32_t row = WrapAdd(at.row, WrapMul(height - rows.first - rows.count, rowStep));
    const int32_t column = mirrored ? WrapSub(at.column, rows.left) : WrapAdd(at.column, rows.left);
    const int32_t rowBytes = rows.rowBytes;

    if (context->bitmap) {
        const GlyphImage glyph = {rows.bits, rows.count, rowBytes, row, rowStep, column, false, nullptr};
        WriteGlyph(&walk->raster, &glyph);
    } else if (context->device) {
        const ZNV_DeviceTarget *target = context->device;
        for (int32_t i = 1; i <= rows.count; ++i, row = WrapAdd(row, rowStep)) {
            const uint8_t *source = rows.bits + (size_t)(rows.count - i) * (size_t)rowBytes;
            int32_t cursor = column;
            if (mirrored)
                PlotRowMirrored(target, source, &cursor, row, rowBytes, walk->color);
            else
                PlotRowForward(target, source, &cursor, row, rowBytes, walk->color);
        }
    }
}

// Of `count` positions, the first at `first` and each next one `step`
// (+1 or -1) further in wrapping 32-bit arithmetic, those in 0..limit:
// [*lo, *hi], or false when there are none. In 0..2^32 the positions in
// range are one interval of indices that may wrap round; with count
// below 2^31 at most one of its two pieces can meet 0..count - 1.
bool VisibleSpan(int32_t first, int32_t step, int64_t limit, int64_t count, int64_t *lo, int64_t *hi)
{
    if (limit < 0 || count <= 0)
        return false;
    const uint64_t wrap = (uint64_t)1 << 32;
    const uint64_t u = (uint32_t)first;
    const uint64_t a = step > 0 ? (wrap - u) % wrap : (u + wrap - (uint64_t)limit) % wrap;
    const uint64_t b = a + (uint64_t)limit;
    if (b < wrap) {
        if (a >= (uint64_t)count)
            return false;
        *lo = (int64_t)a;
        *hi = b < (uint64_t)count ? (int64_t)b : count - 1;
    } else {
        *lo = 0;
        *hi = b - wrap < (uint64_t)count ? (int64_t)(b - wrap) : count - 1;
    }
    return true;
}

// The part of the glyph that can land in the frame buffer, in bitmap
// pixels (right and bottom exclusive); false when none can.
bool FramePart(const Walk *walk, const GLYPHMETRICS &metrics, RECT *part)
{
    const ZNV_BitmapTarget *target = walk->context->bitmap;
    const int32_t width = (int32_t)metrics.gmBlackBoxX;
    const int32_t height = (int32_t)metrics.gmBlackBoxY;
    const bool flipped = walk->orientation >= 2;
    const bool mirrored = walk->orientation & 1;
    const Landing at = LandAtPen(walk, height, metrics.gmptGlyphOrigin.x, metrics.gmptGlyphOrigin.y);
    // Bitmap row 0 (the top) lands on the bottom row's row moved by
    // height - 1 rows; each next bitmap row one row back.
    const int32_t topRow = WrapAdd(at.row, WrapMul(height - 1, flipped ? 1 : -1));
    int64_t top, bottom, left, right;
    if (!VisibleSpan(topRow, flipped ? -1 : 1, (int64_t)target->height - 2, height, &top, &bottom) ||
        !VisibleSpan(at.column, mirrored ? -1 : 1, target->width, width, &left, &right))
        return false;
    part->left = (LONG)left;
    part->top = (LONG)top;
    part->right = (LONG)right + 1;
    part->bottom = (LONG)bottom + 1;
    return true;
}

// The platform's part and lending queries for a character, narrow or wide.
DWORD GlyphPart(HDC dc, const Character &c, GLYPHMETRICS *metrics, const MAT2 *matrix, RECT *window, DWORD size,
                void *buffer)
{
    if (c.wide)
        return GetGlyphBitmapPartW(dc, c.code, metrics, matrix, window, size, buffer);
    return GetGlyphBitmapPart(dc, c.code & 0xFFFF, metrics, matrix, window, size, buffer);
}

DWORD GlyphLent(HDC dc, const Character &c, GLYPHMETRICS *metrics, const MAT2 *matrix, const BYTE **lent)
{
    if (c.wide)
        return GetGlyphBitmapLentW(dc, c.code, metrics, matrix, lent);
    return GetGlyphBitmapLent(dc, c.code & 0xFFFF, metrics, matrix, lent);
}

// Below this bitmap size the platform keeps glyphs whole and serves them
// from its cache: asking for a part would only cost the walk time.
const int32_t GLYPH_PART_MIN_SIZE = 256 * 1024;

// The part `asked` of the glyph, in the walk's buffer: the size query and
// the fetch ask for the same part, and *part is what the fetch returned.
// The byte count (0: nothing in that part), or -1 when it failed.
int64_t FetchGlyphPart(Walk *walk, const Character &c, const RECT &asked, RECT *part, uint8_t **bits)
{
    *part = asked;
    DWORD size = GlyphPart(walk->dc, c, walk->context->glyphMetrics, walk->matrix, part, 0, nullptr);
    if (size == GDI_ERROR) {
        NoteFailedCall(walk);
        return -1;
    }
    if (size == 0)
        return 0;
    *bits = ReserveGlyphBuffer(&walk->glyph, (size_t)size);
    if (!*bits)
        return -1;
    *part = asked;
    const DWORD fetched = GlyphPart(walk->dc, c, walk->context->glyphMetrics, walk->matrix, part, size, *bits);
    if (fetched == GDI_ERROR)
        NoteFailedCall(walk);
    if (fetched != size)
        return -1;
    // Rows the platform claims beyond the bytes it returned are not read.
    const int64_t partBytes = (part->right - part->left) / 8;
    if (part->bottom <= part->top || partBytes * (part->bottom - part->top) > (int64_t)size)
        return -1;
    return (int64_t)size;
}

// A glyph on a frame buffer that reaches past it: the platform rasterises
// only the part that can land. True when this path handled the glyph.
bool DrawGlyphPart(Walk *walk, const Character &c, int32_t wholeSize, Step *step)
{
    GLYPHMETRICS *metrics = walk->context->glyphMetrics;
    if (wholeSize <= GLYPH_PART_MIN_SIZE || !walk->context->bitmap || !walk->raster.pixels || !c.hasCode)
        return false;
    if (!walk->dc || walk->orientation < 0 || walk->orientation > 3)
        return false;
    const int32_t height = (int32_t)metrics->gmBlackBoxY;
    RECT part;
    if (!FramePart(walk, *metrics, &part))
        return true;  // nothing can land: the size query's advance stands
    if (part.left == 0 && part.top == 0 && part.right >= (LONG)metrics->gmBlackBoxX && part.bottom == height)
        return false;  // the whole glyph can land
    const int32_t originX = metrics->gmptGlyphOrigin.x;
    const int32_t originY = metrics->gmptGlyphOrigin.y;
    const RECT asked = part;
    uint8_t *bits = nullptr;
    if (FetchGlyphPart(walk, c, asked, &part, &bits) <= 0)
        return true;
    *step = CellIncrement(*metrics, walk->family9x);
    GlyphRows rows = {bits, (int32_t)part.top, (int32_t)(part.bottom - part.top),
                      (int32_t)((part.right - part.left) / 8), (int32_t)part.left};
    WriteGlyphRows(walk, rows, height, originX, originY);
    return true;
}

// Room for one band of a device draw: the rows of a band, whole tile rows
// of the platform's grid, fill about this much.
const int32_t DEVICE_BAND_BYTES = 256 * 1024;

// A glyph too large to keep, on a device target: fetched and plotted
// band by band, each band a run of whole tile rows of the bitmap, so the
// draw holds one band instead of the whole bitmap. The set bits, and so
// the SetPixel calls, are those of the whole bitmap; only their order
// differs. True when this path handled the glyph; a band that cannot be
// fetched ends the glyph there.
bool DrawGlyphBands(Walk *walk, const Character &c, int32_t wholeSize, Step *step)
{
    GLYPHMETRICS *metrics = walk->context->glyphMetrics;
    if (wholeSize <= GLYPH_PART_MIN_SIZE || walk->context->bitmap || !walk->context->device || !c.hasCode)
        return false;
    if (!walk->dc || walk->orientation < 0 || walk->orientation > 3)
        return false;
    const int32_t width = (int32_t)metrics->gmBlackBoxX;
    const int32_t height = (int32_t)metrics->gmBlackBoxY;
    const int32_t originX = metrics->gmptGlyphOrigin.x;
    const int32_t originY = metrics->gmptGlyphOrigin.y;
    if (width <= 0 || height <= 0)
        return false;
    // The first row's part shows the grid: its rows are one tile row.
    RECT part = {0, 0, width, 1};
    DWORD size = GlyphPart(walk->dc, c, metrics, walk->matrix, &part, 0, nullptr);
    if (size == GDI_ERROR)
        NoteFailedCall(walk);
    if (size == GDI_ERROR || size == 0 || part.top != 0 || part.bottom <= 0 || part.right <= part.left)
        return true;
    const int64_t tileRows = part.bottom;
    const int64_t rowBytes = (part.right - part.left) / 8;
    const int64_t tiles = DEVICE_BAND_BYTES / (rowBytes * tileRows);
    const int64_t bandRows = tileRows * (tiles > 1 ? tiles : 1);
    for (int64_t top = 0; top < height; top += bandRows) {
        const RECT asked = {0, (LONG)top, width, (LONG)(top + bandRows < height ? top + bandRows : height)};
        uint8_t *bits = nullptr;
        const int64_t fetched = FetchGlyphPart(walk, c, asked, &part, &bits);
        if (fetched < 0)
            return true;
        if (fetched == 0)
            continue;
        *step = CellIncrement(*metrics, walk->family9x);
        GlyphRows rows = {bits, (int32_t)part.top, (int32_t)(part.bottom - part.top),
                          (int32_t)((part.right - part.left) / 8), (int32_t)part.left};
        WriteGlyphRows(walk, rows, height, originX, originY);
    }
    return true;
}

// Whether the matrix is the identity, under which glyphs are shared by
// every draw.
bool IsUnitMatrix(const MAT2 *m)
{
    return m->eM11.value == 1 && m->eM11.fract == 0 && m->eM22.value == 1 && m->eM22.fract == 0 && m->eM12.value == 0 &&
           m->eM12.fract == 0 && m->eM21.value == 0 && m->eM21.fract == 0;
}

// A whole glyph bitmap of `size` bytes, placed by its metrics; `ink` is
// the ink list the platform keeps after a lent bitmap, or null.
void WriteWholeGlyph(Walk *walk, const uint8_t *bits, int32_t size, const GLYPHMETRICS &metrics, const uint8_t *ink)
{
    if (walk->orientation < 0 || walk->orientation > 3)
        return;
    const uint64_t width = metrics.gmBlackBoxX;
    const uint64_t height = metrics.gmBlackBoxY;
    const uint64_t rowBytes = ((width + 31) >> 5) * 4;
    // Rows the platform claims beyond the bytes it returned are not read.
    if (height == 0 || rowBytes * height > (uint64_t)size)
        return;
    if (walk->context->bitmap) {
        // The whole glyph straight to the frame buffer's writer.
        const Landing at = LandAtPen(walk, (int32_t)height, metrics.gmptGlyphOrigin.x, metrics.gmptGlyphOrigin.y);
        const GlyphImage glyph = {bits,
                                  (int32_t)height,
                                  (int32_t)rowBytes,
                                  at.row,
                                  walk->orientation >= 2 ? 1 : -1,
                                  at.column,
                                  walk->topFirst,
                                  ink};
        WriteGlyph(&walk->raster, &glyph);
        walk->topFirst = !walk->topFirst;
        return;
    }
    GlyphRows rows = {bits, 0, (int32_t)height, (int32_t)rowBytes, 0};
    WriteGlyphRows(walk, rows, (int32_t)height, metrics.gmptGlyphOrigin.x, metrics.gmptGlyphOrigin.y);
}

// Fetches the bitmap of the character (its size query gave `size`) and
// writes it. *step is the size query's increment, which stands should the
// fetch fail; a fetch that succeeds gives its own.
void DrawGlyph(Walk *walk, const Character &c, int32_t size, Step *step)
{
    const GLYPHMETRICS *metrics = walk->context->glyphMetrics;
    if (kPlatformFetchesGlyphParts && (DrawGlyphPart(walk, c, size, step) || DrawGlyphBands(walk, c, size, step)))
        return;
    uint8_t *bits = ReserveGlyphBuffer(&walk->glyph, (size_t)size);
    if (!bits)
        return;
    // Cleared where the platform may leave bytes unwritten, so that they
    // never draw what the buffer held before.
    if (!kPlatformWritesEveryGlyphByte)
        memset(bits, 0, (size_t)size);
    if (FetchGlyph(walk, c, (DWORD)size, bits) < 0)
        return;
    *step = CellIncrement(*metrics, walk->family9x);
    WriteWholeGlyph(walk, bits, size, *metrics, nullptr);
}

// The size query of a character. Where the platform lends the bitmap of a
// glyph it keeps whole, the query stands for the fetch as well: the record
// holds what the fetch would have written.
int32_t QueryGlyph(Walk *walk, const Character &c, const uint8_t **lent)
{
    *lent = nullptr;
    if (!c.hasCode || !walk->dc)
        return GLYPH_FAILED;
    const int32_t size = (int32_t)GlyphLent(walk->dc, c, walk->context->glyphMetrics, walk->matrix, lent);
    if (size == GLYPH_FAILED)
        NoteFailedCall(walk);
    if (size <= 0 || size > GLYPH_PART_MIN_SIZE)
        *lent = nullptr;  // drawn, if at all, by the paths for large glyphs
    return size;
}

// One character: a line break moves the pen to the next line; any other
// character is asked for by size, drawn when it has a bitmap, and moves
// the pen by its cell increment (a failed query by nothing: its metrics
// are stale).
// The copy of a glyph this call was lent before, or null.
inline MemoGlyph *MemoOf(const Walk *walk, const Character &c)
{
    if (!walk->memo || c.code >= 256 || !c.hasCode)
        return nullptr;
    return walk->memo->byCode[c.code];
}

// The pen moves of a step, signed as AdvancePen signs them.
void SignedStep(int32_t orientation, Step step, int32_t *dx, int32_t *dy)
{
    struct Pen moved = {0, 0};
    AdvancePen(orientation, &moved, step.dx, step.dy);
    *dx = moved.x;
    *dy = moved.y;
}

// Keeps a copy of a glyph the query answered for `c` (a lent bitmap of
// `size` bytes and its ink list, or no bitmap where size is 0), with the
// record the query left and the step it gave, while the memo has room;
// the copy, or null where none was kept.
MemoGlyph *Memorise(Walk *walk, const Character &c, const uint8_t *lent, int32_t size, const uint8_t *ink, Step step)
{
    GlyphMemo *memo = walk->memo;
    // Never a code the walk reads as a break or the end.
    if (!memo || c.code >= 256 || !c.hasCode || c.code == 0 || c.code == '\r' || c.code == '\n' ||
        memo->byCode[c.code] || memo->count >= 256)
        return nullptr;
    const size_t inkBytes = ink ? InkListBytes(ink) : 0;
    if ((size_t)size + inkBytes > MEMO_BYTES - memo->used)
        return nullptr;
    MemoGlyph &g = memo->glyphs[memo->count];
    g.metrics = *walk->context->glyphMetrics;
    g.size = size;
    g.bits = (uint32_t)memo->used;
    if (size > 0)
        memcpy(memo->bytes + memo->used, lent, (size_t)size);
    memo->used += (size_t)size;
    g.ink = MEMO_NO_INK;
    if (ink) {
        g.ink = (uint32_t)memo->used;
        memcpy(memo->bytes + memo->used, ink, inkBytes);
        memo->used += inkBytes;
    }
    SignedStep(walk->orientation, step, &g.dx, &g.dy);
    g.placed = false;
    g.placeTried = !memo->placing || size == 0;
    memo->byCode[c.code] = &g;
    ++memo->count;
    return &g;
}

// Glyphs of fewer rows than this with no ink list (the platform lists no
// glyph that a draw alone uses) take offsets made from their bits: the
// writer would store them one bit at a time as well.
const uint64_t PLACED_BITS_ROWS = 24;

// The offsets of a kept glyph, made when it is first drawn again, or at
// once for one with no ink list (a glyph drawn once in a call with a list
// never pays for them). They stand for the glyph only where the
// whole-glyph writer would take its ink list for every row, or store it
// bit by bit.
__attribute__((noinline)) void PlaceMemorised(Walk *walk, MemoGlyph *g)
{
    GlyphMemo *memo = walk->memo;
    g->placeTried = true;
    const uint64_t width = g->metrics.gmBlackBoxX;
    const uint64_t height = g->metrics.gmBlackBoxY;
    const uint64_t rowBytes = ((width + 31) >> 5) * 4;
    if (height == 0 || rowBytes * height > (uint64_t)g->size)
        return;
    const int32_t rowStep = walk->orientation >= 2 ? 1 : -1;
    int32_t *room = memo->offsets + memo->offsetsUsed;
    const uint32_t capacity = MEMO_OFFSETS - memo->offsetsUsed;
    if (g->ink == MEMO_NO_INK) {
        if (height >= PLACED_BITS_ROWS || !PlaceBits(&walk->raster, rowStep, memo->bytes + g->bits, (uint32_t)height,
                                                     (uint32_t)rowBytes, room, capacity, &g->pixels))
            return;
    } else {
        const uint8_t *ink = memo->bytes + g->ink;
        if (ink[0] != height || !PlaceInk(&walk->raster, rowStep, ink, room, capacity, &g->pixels))
            return;
    }
    const Landing at = LandAt(walk->orientation, Pen{0, 0}, (int32_t)height, g->metrics.gmptGlyphOrigin.x,
                              g->metrics.gmptGlyphOrigin.y);
    g->rowAt = at.row;
    g->columnAt = at.column;
    memo->offsetsUsed += g->pixels.count;
    g->placed = true;
}

// A memorised glyph's ink list, or null where it keeps none (a draw's own
// glyph placed from its bits).
inline const uint8_t *MemoInk(const GlyphMemo *memo, const MemoGlyph *g)
{
    return g->ink == MEMO_NO_INK ? nullptr : memo->bytes + g->ink;
}

// A memorised glyph drawn at the pen, and the pen moved by its step; the
// record it leaves is the caller's to write.
inline void DrawMemorised(Walk *walk, MemoGlyph *g)
{
    if (!g->placeTried)
        PlaceMemorised(walk, g);
    if (g->placed) {
        if (WritePlaced(&walk->raster, &g->pixels, WrapAdd(walk->pen.y, g->rowAt), WrapAdd(walk->pen.x, g->columnAt),
                        walk->topFirst))
            walk->topFirst = !walk->topFirst;
        else
            WriteWholeGlyph(walk, walk->memo->bytes + g->bits, g->size, g->metrics, MemoInk(walk->memo, g));
    } else if (g->size > 0) {
        WriteWholeGlyph(walk, walk->memo->bytes + g->bits, g->size, g->metrics, MemoInk(walk->memo, g));
    }
    walk->pen.x = WrapAdd(walk->pen.x, g->dx);
    walk->pen.y = WrapAdd(walk->pen.y, g->dy);
}

void DrawCharacter(Walk *walk, const Character &c)
{
    GLYPHMETRICS *metrics = walk->context->glyphMetrics;
    Step step = {0, 0};
    if (MemoGlyph *g = MemoOf(walk, c)) {
        // As the query would answer: the same metrics left behind.
        *metrics = g->metrics;
        DrawMemorised(walk, g);
        return;
    }
    const uint8_t *lent;
    const int32_t size = QueryGlyph(walk, c, &lent);
    if (lent) {
        const uint8_t *ink = LentGlyphInk(lent, size);
        step = CellIncrement(*metrics, walk->family9x);
        MemoGlyph *g = walk->memo ? Memorise(walk, c, lent, size, ink, step) : nullptr;
        // A kept copy with no ink list is drawn as its repeats will be, so
        // that its bits are read once (the record is the query's already);
        // one with a list is written from it, and placed if drawn again.
        if (g && !ink) {
            DrawMemorised(walk, g);
            return;
        }
        WriteWholeGlyph(walk, lent, size, *metrics, ink);
    } else {
        NegateRecordedCellIncY(walk);
        if (size >= 0)
            step = CellIncrement(*metrics, false);
        else
            walk->queryFailed = true;
        if (size > 0)
            DrawGlyph(walk, c, size, &step);
        else if (size == 0 && walk->memo)
            Memorise(walk, c, nullptr, 0, nullptr, step);
    }
    AdvancePen(walk->orientation, &walk->pen, step.dx, step.dy);
}

void GlyphStep(Walk *walk, const char **cursor)
{
    const int breakLength = LineBreakLength(*cursor);
    if (breakLength > 0) {
        BreakLine(walk);
        *cursor += breakLength;
        return;
    }
    const Character c = ReadCharacter(*cursor, walk->leadBytes);
    *cursor += c.bytes;
    DrawCharacter(walk, c);
}

// The same for UTF-8 text: a character's glyphs are fetched by the wide
// calls, one for each UTF-16 unit (a character beyond U+FFFF is two, as
// Windows asks for them).
void GlyphStepUtf8(Walk *walk, const char **cursor)
{
    const int breakLength = LineBreakLength(*cursor);
    if (breakLength > 0) {
        BreakLine(walk);
        *cursor += breakLength;
        return;
    }
    const unsigned char first = static_cast<unsigned char>(**cursor);
    if (first < 0x80) {
        ++*cursor;
        DrawCharacter(walk, Character{first, true, 1, true});
        return;
    }
    const Utf8Character u = ReadUtf8Character(*cursor);
    *cursor += u.bytes;
    WCHAR units[2];
    const int n = Utf16Units(u.scalar, units);
    for (int i = 0; i < n; ++i)
        DrawCharacter(walk, Character{units[i], true, u.bytes, true});
}

// The walk of a text with a memo: a memorised character is drawn in this
// loop, with no call, and the record is written only when the loop leaves
// for another step or the end, as the last query would have left it. A
// byte is looked up as a character of its own: a lead byte or a break is
// never memorised, and in UTF-8 only ASCII bytes are characters alone.
void WalkWithMemo(Walk *walk, const char **cursor)
{
    const GlyphMemo *memo = walk->memo;
    const uint32_t alone = walk->utf8 ? 0x80 : 0x100;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(*cursor);
    const MemoGlyph *last = nullptr;
    for (;;) {
        const uint32_t b = *p;
        MemoGlyph *g = memo->byCode[b];
        if (g && b < alone) {
            DrawMemorised(walk, g);
            last = g;
            ++p;
            continue;
        }
        if (last) {
            *walk->context->glyphMetrics = last->metrics;
            last = nullptr;
        }
        if (b == 0)
            break;
        const char *at = reinterpret_cast<const char *>(p);
        if (walk->utf8)
            GlyphStepUtf8(walk, &at);
        else
            GlyphStep(walk, &at);
        p = reinterpret_cast<const unsigned char *>(at);
    }
    *cursor = reinterpret_cast<const char *>(p);
}

// A 16.16 value as its 32 bits.
inline int32_t FixedWord(FIXED f)
{
    return (int32_t)((uint32_t)(uint16_t)f.value << 16 | f.fract);
}

// The set the context keeps for this draw's key, where a kept set can
// stand for the platform: on the context's own DC over a frame buffer,
// whose font only the context selects, in one of the four orientations.
GlyphMemo *KeptSetOfDraw(Walk *walk, const MAT2 *matrix, bool placing)
{
    ZNV_Context *context = walk->context;
    const ZNV_BitmapTarget *target = context->bitmap;
    if (!kPlatformLendsGlyphs || !target || !walk->dc || walk->dc != context->memDC || walk->orientation < 0 ||
        walk->orientation > 3)
        return nullptr;
    GlyphSetKey key;
    if (!ReadGlyphSource(walk->dc, &key.font, &key.generation))
        return nullptr;
    key.matrix[0] = FixedWord(matrix->eM11);
    key.matrix[1] = FixedWord(matrix->eM12);
    key.matrix[2] = FixedWord(matrix->eM21);
    key.matrix[3] = FixedWord(matrix->eM22);
    key.codePage = walk->codePage;
    key.orientation = walk->orientation;
    key.format = target->format;
    key.stride = target->stride;
    key.family9x = walk->family9x;
    key.placing = placing;
    if (!context->keptGlyphs) {
        context->keptGlyphs = static_cast<KeptGlyphs *>(malloc(sizeof(KeptGlyphs)));
        if (!context->keptGlyphs)
            return nullptr;  // drawn as without kept glyphs
        memset(context->keptGlyphs, 0, sizeof(KeptGlyphs));
    }
    return KeptGlyphSet(context->keptGlyphs, &key);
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

// The stack block for short texts: up to 63 bytes (42 in UTF-8).
const size_t SHORT_TEXT_BYTES = 256;

// Whether measuring `text` would ask the platform only for characters the
// walk asked for: no empty line (measured as "l") and, outside the
// single-byte code pages, no byte that a multibyte character could begin
// with, so that each character decodes as the walk decoded it.
bool MeasuresOnlyWalkedCharacters(const char *text, bool singleByte)
{
    // One pass: lines split as the measurement splits them, at every CR or
    // LF (a pair taken as one break); each line must have a byte.
    bool lineHasByte = false;
    const char *p = text;
    for (;;) {
        const unsigned char c = (unsigned char)*p;
        if (c == 0)
            return lineHasByte;
        if (c == '\r' || c == '\n') {
            if (!lineHasByte)
                return false;
            p += LineBreakLength(p);
            lineHasByte = false;
            continue;
        }
        if (!singleByte && c >= 0x80)
            return false;
        lineHasByte = true;
        ++p;
    }
}

// The error the measurement would have left, where the layout preparation
// did not measure: it measured only where a pen move reads the extent, but
// the measurement leaves its code when it fails, and that code is what the
// host sees unless a glyph call of the walk fails after it. None where the
// walk proved that the measurement succeeds: every character was asked for
// with success, so the DC and its font answer for them, and the
// measurement asks for no other. Else the text is measured now, as the
// request gave it.
Result MeasurementError(const Walk *walk, bool walkedAll, int32_t direction, char *textCopy)
{
    if (walkedAll && !walk->queryFailed && MeasuresOnlyWalkedCharacters(textCopy, walk->singleByte))
        return Success();
    if (textCopy[0] == '\0')
        return MeasureEmptyText(walk->context, walk->codePage);
    if (!walk->utf8 && (direction == 1 || direction == 3))
        _strrev(textCopy);  // back to the request's order (UTF-8 layouts leave it)
    SIZE extent;
    return MeasureTextExtent(walk->context, textCopy, &extent);
}

}  // namespace

Result DrawTextRequest(ZNV_Context *context, int32_t x, int32_t y, const ZNV_TextRequest *request)
{
    Walk walk;
    walk.context = context;
    walk.dc = ActiveDC(context);
    // The colour is read once: the platform's value as it stands, 0 with no
    // active DC.
    (void)QueryTextColor(context, &walk.color);
    walk.orientation = BoundOrientation(context);
    walk.pen.x = x;
    walk.pen.y = y;
    walk.lineCount = 0;
    walk.family9x = (GetVersion() & 0x80000000u) != 0;
    const UINT codePage = GetACP();
    walk.codePage = codePage;
    walk.leadBytes = HasLeadBytes(codePage);
    walk.singleByte = IsSingleByte(codePage);
    walk.utf8 = codePage == UTF8_CODE_PAGE;
    walk.queryFailed = false;
    walk.error = Success();
    walk.topFirst = false;

    // The line pitch is the font's height; with no font to read there is
    // no pitch. A font that no host can reach keeps its record: read once.
    if (!context->known.fontRecordKnown) {
        if (GetObjectA(context->font, (int)sizeof(LOGFONTA), context->logFont) == 0)
            context->logFont->lfHeight = 0;
        else if (context->known.fontPrivate)
            context->known.fontRecordKnown = 1;
    }

    // Text copy and layout buffer in one block: length + 1 and 3 * length
    // + 1 bytes; a UTF-8 layout may write a byte as U+FFFD's three, each
    // followed by a break: 5 * length + 1.
    const size_t layoutFactor = walk.utf8 ? 5 : 3;
    int32_t length = UsableLength(request);
    if ((size_t)length > (SIZE_MAX - 2) / (layoutFactor + 1))
        length = 0;
    const int32_t direction = request ? request->direction : 0;
    // Short texts have their block on the stack.
    char shortText[SHORT_TEXT_BYTES];
    const size_t bytes = (size_t)length * (layoutFactor + 1) + 2;
    char *textCopy = bytes <= sizeof shortText ? shortText : static_cast<char *>(malloc(bytes));
    if (!textCopy) {
        // Nothing can be drawn, but the angle keeps its step per draw.
        MAT2 matrix;
        SetupRotation(context, &matrix);
        return Success();
    }
    char *layout = textCopy + length + 1;
    if (length > 0)
        CopyFewBytes(textCopy, request->text, (size_t)length);
    textCopy[length] = 0;
    layout[0] = 0;  // a direction outside the four codes leaves it empty

    MAT2 matrix;
    SIZE extent = {0, 0};
    Result measurement = Success();
    const bool measured = PrepareLayout(context, &extent, length, direction, walk.utf8, textCopy, layout, &walk.pen.x,
                                        &walk.pen.y, &measurement);
    walk.lastCode = GetLastError();
    SetupRotation(context, &matrix);
    walk.matrix = &matrix;
    walk.raster = PrepareRaster(context->bitmap, walk.orientation, walk.color);
    // Later lines start from the pen as the preparation left it, so that the
    // reversed directions keep their moved start on every line.
    walk.lineBase = walk.pen;

    InitGlyphBuffer(&walk.glyph);
    const char *cursor = layout;
    const bool finite = IsFiniteMatrix(&matrix);
    if (!finite)
        cursor = layout + strlen(layout);  // no glyph under a non-finite matrix
    // Without a memo a text draws the same, so a failed allocation changes
    // nothing.
    const bool placing = walk.orientation >= 0 && walk.orientation <= 3 && context->bitmap &&
                         FrameTakesOffsets(&walk.raster);
    walk.memo = *cursor ? KeptSetOfDraw(&walk, &matrix, placing) : nullptr;
    const bool ownMemo = !walk.memo && kPlatformLendsGlyphs && length >= MEMO_MIN_LENGTH;
    if (ownMemo) {
        walk.memo = static_cast<GlyphMemo *>(malloc(sizeof(GlyphMemo)));
        if (walk.memo)
            ResetGlyphMemo(walk.memo, placing);
    }
    // Only glyphs under a turned matrix can be a draw's own, and only a
    // draw with glyphs needs the bracket.
    const bool bracketed = *cursor && !IsUnitMatrix(&matrix);
    if (bracketed)
        BeginGlyphDraw();
    if (walk.memo)
        WalkWithMemo(&walk, &cursor);
    else if (walk.utf8)
        while (*cursor)
            GlyphStepUtf8(&walk, &cursor);
    else
        while (*cursor)
            GlyphStep(&walk, &cursor);
    if (bracketed)
        EndGlyphDraw();
    FreeGlyphBuffer(&walk.glyph);
    if (ownMemo)
        free(walk.memo);
    // The measurement comes before the walk: a glyph call that fails in the
    // walk leaves the last code. (Each result is read as it came: one
    // stored field by field and read back whole would stall the read.)
    Result left;
    if (walk.error.failed)
        left = walk.error;
    else if (measured)
        left = measurement;
    else
        left = MeasurementError(&walk, finite && direction >= 0 && direction <= 3, direction, textCopy);

    if (textCopy != shortText)
        free(textCopy);
    return left;
}
