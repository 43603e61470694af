// The string the walk draws for each text direction, and the pen moves of
// the reversed directions at the four exact angles.
#include <string.h>

#include "layout/layout_prep.h"
#include "layout/rotation.h"
#include "layout/text_extent.h"
#include "layout/short_copy.h"
#include "layout/utf8_text.h"

namespace {

// Which of 0, 90, 180, 270 degrees the angle is exactly, as 0..3; -1 for
// any other angle (a NaN compares equal to none and moves nothing).
int ExactQuadrant(double degrees)
{
    if (degrees == 0.0)
        return 0;
    if (degrees == 90.0)
        return 1;
    if (degrees == 180.0)
        return 2;
    if (degrees == 270.0)
        return 3;
    return -1;
}

// A pen move: which coordinate (0 x, 1 y) and the sign of the amount.
struct PenMove {
    int axis;
    int sign;
};

// Direction 1, by orientation and quadrant: the pen starts where the
// reversed line's first glyph goes, n - 1 glyph widths along the line.
const PenMove kReversedMoves[4][4] = {
    {{0, -1}, {1, +1}, {0, +1}, {1, -1}},
    {{0, +1}, {1, +1}, {0, -1}, {1, -1}},
    {{0, -1}, {1, -1}, {0, +1}, {1, +1}},
    {{0, +1}, {1, -1}, {0, -1}, {1, +1}},
};

// Direction 3, by quadrant only: n - 1 lines back against the line step.
const PenMove kVerticalReversedMoves[4] = {{1, -1}, {0, -1}, {1, +1}, {0, +1}};

void MovePen(PenMove move, int32_t amount, int32_t *penX, int32_t *penY)
{
    int32_t *coordinate = move.axis == 0 ? penX : penY;
    // Unsigned so that a far-off pen wraps rather than overflows.
    uint32_t delta = static_cast<uint32_t>(amount);
    uint32_t value = static_cast<uint32_t>(*coordinate);
    *coordinate = static_cast<int32_t>(move.sign > 0 ? value + delta : value - delta);
}

// Byte i of `text` at 3i, then CR, LF; the NUL at 3n.
void OneCharacterPerLine(const char *text, int32_t length, char *layout)
{
    size_t n = length > 0 ? static_cast<size_t>(length) : 0;
    for (size_t i = 0; i < n; ++i) {
        layout[3 * i] = text[i];
        layout[3 * i + 1] = '\r';
        layout[3 * i + 2] = '\n';
    }
    layout[3 * n] = '\0';
}

// The pen move of direction 1 or 3 for `n` characters.
void MoveReversedPen(int32_t direction, int32_t n, const SIZE &extent, int32_t orientation, int quadrant, int32_t *penX,
                     int32_t *penY)
{
    if (n <= 0 || quadrant < 0)
        return;
    if (direction == 1 && orientation >= 0 && orientation <= 3) {
        // In double precision, in this order, truncated toward zero.
        double share = static_cast<double>(n - 1) / n;
        int32_t amount = static_cast<int32_t>(share * extent.cx);
        MovePen(kReversedMoves[orientation][quadrant], amount, penX, penY);
    } else if (direction == 3) {
        uint32_t amount = static_cast<uint32_t>(n - 1) * static_cast<uint32_t>(extent.cy);
        MovePen(kVerticalReversedMoves[quadrant], static_cast<int32_t>(amount), penX, penY);
    }
}

// The characters of UTF-8 `text` in order or reversed, each followed by CR
// LF when one stands on each line. An ill-formed stretch is written as
// U+FFFD's three bytes, so that the walk reads back exactly these
// characters whatever their order. The count of characters.
int32_t LayOutUtf8(const char *text, bool reversed, bool onePerLine, char *layout)
{
    const size_t breakBytes = onePerLine ? 2 : 0;
    size_t total = 0;
    int32_t count = 0;
    bool wellFormed = true;
    const char *p = text;
    for (; *p; ++count) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            ++p;
            total += 1 + breakBytes;
            continue;
        }
        const Utf8Character c = ReadUtf8Character(p);
        char bytes[4];
        const int32_t written = WriteUtf8(c.scalar, bytes);
        wellFormed = wellFormed && written == c.bytes;
        p += c.bytes;
        total += static_cast<size_t>(written) + breakBytes;
    }
    if (!reversed && !onePerLine && wellFormed) {
        memcpy(layout, text, static_cast<size_t>(p - text) + 1);  // the text is its own layout
        return count;
    }
    char *forward = layout;
    char *backward = layout + total;
    *backward = '\0';
    for (p = text; *p;) {
        const Utf8Character c = ReadUtf8Character(p);
        p += c.bytes;
        char bytes[6];
        size_t k = static_cast<size_t>(WriteUtf8(c.scalar, bytes));
        if (onePerLine) {
            bytes[k++] = '\r';
            bytes[k++] = '\n';
        }
        if (reversed) {
            backward -= k;
            memcpy(backward, bytes, k);
        } else {
            memcpy(forward, bytes, k);
            forward += k;
        }
    }
    return count;
}

}  // namespace

bool PrepareLayout(ZNV_Context *context, SIZE *extent, int32_t length, int32_t direction, bool utf8, char *textCopy,
                   char *layout, int32_t *penX, int32_t *penY, Result *measurement)
{
    const int32_t orientation = BoundOrientation(context);

    // A failed measurement leaves the extent at 0 by 0, so no pen moves.
    extent->cx = 0;
    extent->cy = 0;
    // Only the pen moves of the reversed directions read the extent, and
    // only they ask for the angle's quadrant. Without an active DC the
    // measurement fails and leaves its error code, so it is made then too.
    const bool reversedMoves = length > 0 &&
                               (direction == 3 || (direction == 1 && orientation >= 0 && orientation <= 3));
    const int quadrant = reversedMoves ? ExactQuadrant(DegreesFromRadians(BoundAngle(context))) : -1;
    const bool moves = reversedMoves && quadrant >= 0;
    const bool measured = moves || !ActiveDC(context);
    if (measured)
        *measurement = MeasureTextExtent(context, textCopy, extent);

    if (utf8) {
        // Characters, not bytes: the text copy stays as it is.
        if (direction < 0 || direction > 3) {
            layout[0] = '\0';
            return measured;
        }
        const int32_t characters = LayOutUtf8(textCopy, direction == 1 || direction == 3, direction >= 2, layout);
        MoveReversedPen(direction, characters, *extent, orientation, quadrant, penX, penY);
        return measured;
    }

    switch (direction) {
    case 0: CopyFewBytes(layout, textCopy, (size_t)length + 1); break;  // the copy holds no NUL before its end
    case 1:
        _strrev(textCopy);
        memcpy(layout, textCopy, strlen(textCopy) + 1);
        MoveReversedPen(direction, length, *extent, orientation, quadrant, penX, penY);
        break;
    case 2: OneCharacterPerLine(textCopy, length, layout); break;
    case 3:
        _strrev(textCopy);
        OneCharacterPerLine(textCopy, length, layout);
        MoveReversedPen(direction, length, *extent, orientation, quadrant, penX, penY);
        break;
    default:
        // An unknown direction draws nothing.
        layout[0] = '\0';
        break;
    }
    return measured;
}
