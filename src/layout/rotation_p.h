/*
 * rotation_p.h - the steps of the rotation setup, for its tests only: the
 * library's other sources do not include this header.
 */
#ifndef LAYOUT_ROTATION_P_H
#define LAYOUT_ROTATION_P_H

#include "layout/rotation.h"

double RadiansFromDegrees(double degrees);
FIXED FixedFromDouble(double value);

#endif /* LAYOUT_ROTATION_P_H */
