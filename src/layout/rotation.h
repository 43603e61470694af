/*
 * rotation.h - angle conversions and the per-draw rotation setup.
 */
#ifndef ZNV_ROTATION_H
#define ZNV_ROTATION_H

#include "context/context.h"

extern const double ZNV_PI;      /* 3.14159265359 */
extern const double ZNV_RPI;     /* 0.3183098861837697 */

double DegreesFromRadians(double radians);
double RadiansFromDegrees(double degrees);
FIXED FixedFromDouble(double value);

/* What the setup hands the walk: the frame buffer's stride, its pixel
 * memory when its format is one of the five codes (else null), and whether
 * the matrix came from finite values (else no glyph is drawn). */
struct RotationResult {
    unsigned char *pixels;
    int32_t stride;
    bool finite;
};

/* Steps the bound target's angle, fills the matrix, writes the angle back. */
struct RotationResult SetupRotation(ZNV_Context *context, MAT2 *matrix);

#endif /* ZNV_ROTATION_H */
