// Helpers for the glyph walk tests: a 32-bit frame buffer with guard rows
// around it, the same glyphs fetched straight from the platform, and a small
// painter that places them where a glyph at a given pen belongs. Comparing
// the library's pixels with the painter's shows every placement rule at once.
#ifndef ZNV_TESTS_SUPPORT_WALK_FIXTURE_H
#define ZNV_TESTS_SUPPORT_WALK_FIXTURE_H

#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "context/context.h"
#include "support/font_dc.h"
#include "support/font_desc.h"

namespace walk_test {

const uint32_t BACKGROUND = 0xA5C3E1F0u;
const COLORREF INK = 0x00123456u;
const int GUARD_ROWS = 8;

// A format-32 frame buffer; rows -GUARD_ROWS..-1 and height..height+GUARD-1
// exist in memory so that a write outside the rows is seen, not a crash.
struct Canvas {
    int width = 0;   // the target's width field
    int height = 0;  // the target's height field
    int stride = 0;  // words a row
    std::vector<uint32_t> words;
    ZNV_BitmapTarget target;

    Canvas(int w, int h, int orientation = 0, double angle = 0.0, double step = 0.0)
    {
        width = w;
        height = h;
        stride = w + 1 + 16;  // columns 0..width, plus slack that must stay clean
        words.assign((size_t)stride * (size_t)(h + 2 * GUARD_ROWS), BACKGROUND);
        memset(&target, 0, sizeof target);
        target.format = ZNV_FORMAT_32BPP;
        target.width = w;
        target.height = h;
        target.stride = stride;
        target.angle = angle;
        target.rotationStep = step;
        target.orientation = orientation;
        target.pixels = &words[(size_t)GUARD_ROWS * (size_t)stride];
    }

    // Rows -GUARD_ROWS .. height + GUARD_ROWS - 1, columns 0 .. stride - 1.
    uint32_t At(int column, int row) const
    {
        return words[(size_t)(row + GUARD_ROWS) * (size_t)stride + (size_t)column];
    }
    void Set(int column, int row, uint32_t value)
    {
        words[(size_t)(row + GUARD_ROWS) * (size_t)stride + (size_t)column] = value;
    }
    int FirstRow() const { return -GUARD_ROWS; }
    int EndRow() const { return height + GUARD_ROWS; }
};

struct Glyph {
    GLYPHMETRICS metrics;
    std::vector<uint8_t> bits;
    DWORD size = 0;
    int RowBytes() const { return (int)(((metrics.gmBlackBoxX + 31) >> 5) * 4); }
    bool Ink(int column, int row) const  // row 0 is the top row
    {
        return (bits[(size_t)row * (size_t)RowBytes() + (size_t)(column >> 3)] >> (7 - (column & 7))) & 1;
    }
};

// The glyph of one character as the platform gives it in the DC's font.
inline Glyph FetchGlyph(HDC dc, UINT code, double angle)
{
    Glyph g;
    MAT2 m = Rotation(angle);
    memset(&g.metrics, 0, sizeof g.metrics);
    g.size = GetGlyphOutlineA(dc, code, GGO_BITMAP, &g.metrics, 0, nullptr, &m);
    if (g.size != GDI_ERROR && g.size > 0) {
        g.bits.assign(g.size, 0);
        GetGlyphOutlineA(dc, code, GGO_BITMAP, &g.metrics, g.size, g.bits.data(), &m);
    }
    return g;
}

// Where a glyph with its pen at (x, y) belongs in `orientation`: top bitmap
// row at y - oy + 1 going down (0, 1) or at y + oy - 1 going up (2, 3);
// bit k of a row at x + ox + k (0, 2) or x - ox - k (1, 3). Frame-buffer
// clip: rows 0..height-2, columns 0..width.
inline void Paint(Canvas &canvas, const Glyph &g, int x, int y, int orientation, uint32_t ink = INK)
{
    if (g.size == GDI_ERROR || g.size == 0)
        return;
    const int H = (int)g.metrics.gmBlackBoxY;
    const int ox = g.metrics.gmptGlyphOrigin.x, oy = g.metrics.gmptGlyphOrigin.y;
    const bool flipped = orientation >= 2, mirrored = orientation & 1;
    for (int j = 0; j < H; ++j) {
        int row = flipped ? y + oy - 1 - j : y - oy + 1 + j;
        if (row < 0 || row > canvas.height - 2)
            continue;
        for (int k = 0; k < g.RowBytes() * 8; ++k) {
            if (!g.Ink(k, j))
                continue;
            int column = mirrored ? x - ox - k : x + ox + k;
            if (column < 0 || column > canvas.width)
                continue;
            canvas.Set(column, row, ink);
        }
    }
}

// Differing pixels over the whole memory, guard rows and slack included;
// `where` names the first.
inline int Differences(const Canvas &actual, const Canvas &expected, std::string *where)
{
    int count = 0;
    for (int row = actual.FirstRow(); row < actual.EndRow(); ++row)
        for (int column = 0; column < actual.stride; ++column)
            if (actual.At(column, row) != expected.At(column, row)) {
                if (count++ == 0 && where)
                    *where = "column " + std::to_string(column) + " row " + std::to_string(row);
            }
    return count;
}

inline int InkCount(const Canvas &canvas)
{
    int count = 0;
    for (uint32_t w : canvas.words)
        count += w != BACKGROUND;
    return count;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    bool Empty() const { return left > right; }
};

inline Box InkBox(const Canvas &canvas)
{
    Box b;
    for (int row = canvas.FirstRow(); row < canvas.EndRow(); ++row)
        for (int column = 0; column < canvas.stride; ++column)
            if (canvas.At(column, row) != BACKGROUND) {
                b.left = std::min(b.left, column);
                b.right = std::max(b.right, column);
                b.top = std::min(b.top, row);
                b.bottom = std::max(b.bottom, row);
            }
    return b;
}

// A context bound to `canvas` with DejaVu Sans of the given height and the
// test ink selected.
struct Session {
    ZNV_Context *context = nullptr;
    ZNV_FontDesc font;

    Session(Canvas &canvas, int32_t height, const char *face = "DejaVu Sans")
    {
        context = ZNV_Initialize();
        font = Describe(face, height, FW_NORMAL);
        if (context) {
            ZNV_SetDevice(context, nullptr, 0, &canvas.target, 0);
            created = ZNV_CreateFont(context, &font);
            ZNV_SetTextColor(context, INK);
        }
    }
    ~Session()
    {
        if (context)
            ZNV_Release(context);
    }
    bool Ready() const { return context && created == 0 && ActiveDC(context); }
    HDC Dc() const { return ActiveDC(context); }
    int32_t Draw(const char *text, int x, int y, int direction = 0)
    {
        ZNV_TextRequest request;
        memset(&request, 0, sizeof request);
        request.text = text;
        request.length = (int32_t)strlen(text);
        request.direction = direction;
        return ZNV_ExtTextOut(context, x, y, &request, &font);
    }

    int32_t created = -2;
};

}  // namespace walk_test

#endif  // ZNV_TESTS_SUPPORT_WALK_FIXTURE_H
