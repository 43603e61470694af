/*
 * rotation.h - angle conversions and the per-draw rotation setup.
 */
#ifndef LAYOUT_ROTATION_H
#define LAYOUT_ROTATION_H

#include "context/context.h"

extern const double kPi;        /* 3.14159265359 */
extern const double kOneOverPi; /* 0.3183098861837697 */

double DegreesFromRadians(double radians);

/* Steps the bound target's angle, fills the matrix, writes the angle back
 * (a frame buffer of an unknown format keeps its angle). */
void SetupRotation(ZNV_Context *context, MAT2 *matrix);

/* Whether the matrix came from a finite angle. A NaN or infinite angle
 * gives entries of no 16.16 value (each -32768.0), a matrix that would blow
 * each glyph up to tens of thousands of pixels a side; such a draw writes no
 * glyph. A finite angle's entries lie within -1.0..1.0. */
bool IsFiniteMatrix(const MAT2 *matrix);

#endif /* LAYOUT_ROTATION_H */
