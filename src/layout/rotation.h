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

/* Steps the bound target's angle, fills the matrix, writes the angle back
 * (a frame buffer of an unknown format keeps its angle). */
void SetupRotation(ZNV_Context *context, MAT2 *matrix);

#endif /* ZNV_ROTATION_H */
