// The string the walk draws for each text direction, and the pen moves of
// the reversed directions at the four exact angles.
#include <string.h>

#include "layout/layout_prep.h"
#include "layout/rotation.h"
#include "layout/text_extent.h"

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

}  // namespace

bool PrepareLayout(ZNV_Context *context, SIZE *extent, int32_t length, int32_t direction, char *textCopy, char *layout,
                   int32_t *penX, int32_t *penY, Result *measurement)
{
    const double degrees = DegreesFromRadians(BoundAngle(context));
    const int32_t orientation = BoundOrientation(context);

    // A failed measurement leaves the extent at 0 by 0, so no pen moves.
    extent->cx = 0;
    extent->cy = 0;
    const int quadrant = ExactQuadrant(degrees);
    // Only the pen moves of the reversed directions read the extent. Without
    // an active DC the measurement fails and leaves its error code, so it is
    // made then too.
    const bool moves = length > 0 && quadrant >= 0 &&
                       (direction == 3 || (direction == 1 && orientation >= 0 && orientation <= 3));
    const bool measured = moves || !ActiveDC(context);
    if (measured)
        *measurement = MeasureTextExtent(context, textCopy, extent);

    switch (direction) {
    case 0: memcpy(layout, textCopy, strlen(textCopy) + 1); break;
    case 1:
        _strrev(textCopy);
        memcpy(layout, textCopy, strlen(textCopy) + 1);
        if (length > 0 && quadrant >= 0 && orientation >= 0 && orientation <= 3) {
            // In double precision, in this order, truncated toward zero.
            double share = static_cast<double>(length - 1) / length;
            int32_t amount = static_cast<int32_t>(share * extent->cx);
            MovePen(kReversedMoves[orientation][quadrant], amount, penX, penY);
        }
        break;
    case 2: OneCharacterPerLine(textCopy, length, layout); break;
    case 3:
        _strrev(textCopy);
        OneCharacterPerLine(textCopy, length, layout);
        if (length > 0 && quadrant >= 0) {
            uint32_t amount = static_cast<uint32_t>(length - 1) * static_cast<uint32_t>(extent->cy);
            MovePen(kVerticalReversedMoves[quadrant], static_cast<int32_t>(amount), penX, penY);
        }
        break;
    default:
        // An unknown direction draws nothing.
        layout[0] = '\0';
        break;
    }
    return measured;
}
