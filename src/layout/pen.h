/*
 * pen.h - the walk's pen: where the next glyph goes, how a glyph's cell
 * increment moves it and where a line break puts it, for each axis
 * orientation.
 */
#ifndef LAYOUT_PEN_H
#define LAYOUT_PEN_H

#include <math.h>
#include <stdint.h>

struct Pen {
    int32_t x;
    int32_t y;
};

/* Pen arithmetic wraps like the 32-bit registers it models, instead of
 * overflowing (which C++ leaves undefined). */
static inline int32_t WrapAdd(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a + (uint32_t)b);
}

static inline int32_t WrapSub(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a - (uint32_t)b);
}

static inline int32_t WrapMul(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a * (uint32_t)b);
}

/* Truncation toward zero; a value with no 32-bit form (too large, NaN)
 * gives INT32_MIN, as the x86 conversion instructions do. */
static inline int32_t TruncateToInt32(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return (int32_t)value;
}

/* x negated in orientations 1 and 3, y in 2 and 3; any other orientation
 * leaves the pen where it is. */
static inline void AdvancePen(int32_t orientation, struct Pen *pen, int32_t dx, int32_t dy)
{
    switch (orientation) {
    case 0:
        pen->x = WrapAdd(pen->x, dx);
        pen->y = WrapAdd(pen->y, dy);
        break;
    case 1:
        pen->x = WrapSub(pen->x, dx);
        pen->y = WrapAdd(pen->y, dy);
        break;
    case 2:
        pen->x = WrapAdd(pen->x, dx);
        pen->y = WrapSub(pen->y, dy);
        break;
    case 3:
        pen->x = WrapSub(pen->x, dx);
        pen->y = WrapSub(pen->y, dy);
        break;
    default: break;
    }
}

/* The pen for line `line` (1 for the first break): `pitch` lines along
 * (sin, cos) of the angle from the line base. Sine and cosine are rounded to
 * single precision first; the products are double. */
static inline void PlaceLine(int32_t orientation, struct Pen *pen, struct Pen base, double angle, int32_t pitch,
                             int32_t line)
{
    // Stored through volatile so that x87 builds round each step to its
    // type instead of keeping extended precision.
    volatile float s = (float)sin(angle);
    volatile float c = (float)cos(angle);
    volatile double hs = (double)pitch * (double)s;
    volatile double hc = (double)pitch * (double)c;
    volatile double x = hs * (double)line;
    volatile double y = hc * (double)line;
    int32_t dx = TruncateToInt32(x);
    int32_t dy = TruncateToInt32(y);
    if (orientation < 0 || orientation > 3)
        return;
    *pen = base;
    AdvancePen(orientation, pen, dx, dy);
}

#endif /* LAYOUT_PEN_H */
