// Angle conversions and the per-draw rotation setup.
//
// The arithmetic is kept to plain double operations in the written order:
// hosts rely on the exact angles that repeated stepping produces.
#include <math.h>
#include <stdint.h>

#include <string.h>

#include "layout/rotation_p.h"
#include "raster/pixel_format.h"

// Eleven decimals, not the double nearest pi: exact angles such as
// PI / 2 -> 90.0 depend on this value.
const double kPi = 3.14159265359;
const double kOneOverPi = 0.3183098861837697;

namespace {

const double kOneOver180 = 0.005555555555555556;
const double kReflectTolerance = 1e-6;

}  // namespace

double DegreesFromRadians(double radians)
{
    // A negative angle -u turns into PI + u (180 + u degrees), not 360 - u.
    double t = radians < 0.0 ? kPi - radians : radians;
    return (t * 180.0) * kOneOverPi;
}

double RadiansFromDegrees(double degrees)
{
    double a = (degrees * kPi) * kOneOver180;
    // Past 180 degrees the angle comes back reflected and negative.
    if (a - kPi > kReflectTolerance)
        return kPi - a;
    return a;
}

FIXED FixedFromDouble(double value)
{
    double scaled = value * 65536.0;
    // Truncate toward zero; what has no 32-bit value (NaN, out of range)
    // becomes 0x80000000, the x86 conversion's own answer, without UB.
    uint32_t bits = 0x80000000u;
    if (scaled > -2147483649.0 && scaled < 2147483648.0)
        bits = static_cast<uint32_t>(static_cast<int32_t>(scaled));
    FIXED fixed;
    fixed.fract = static_cast<WORD>(bits & 0xFFFFu);
    fixed.value = static_cast<SHORT>(static_cast<uint16_t>(bits >> 16));
    return fixed;
}

bool IsFiniteMatrix(const MAT2 *matrix)
{
    const FIXED cosine = matrix->eM11;
    const FIXED sine = matrix->eM12;
    return !(cosine.value == -32768 && cosine.fract == 0) && !(sine.value == -32768 && sine.fract == 0);
}

void SetupRotation(ZNV_Context *context, MAT2 *matrix)
{
    ZNV_BitmapTarget *bitmap = context->bitmap;
    ZNV_DeviceTarget *device = bitmap ? nullptr : context->device;

    double angle = 0.0;
    if (bitmap || device) {
        angle = bitmap ? bitmap->angle : device->angle;
        double step = bitmap ? bitmap->rotationStep : device->rotationStep;
        if (step != 0.0) {
            double stepDegrees = DegreesFromRadians(step);
            double sum = DegreesFromRadians(angle) + stepDegrees;
            if (!(sum < 360.0))
                sum -= 360.0;
            angle = RadiansFromDegrees(sum);
        }
    }

    // The matrix is made once per angle: text that does not turn asks
    // for no sine at every draw.
    KnownState *known = &context->known;
    if (known->rotationKnown && memcmp(&known->rotationAngle, &angle, sizeof angle) == 0) {
        *matrix = known->rotationMatrix;
    } else {
        double c = cos(angle);
        double s = sin(angle);
        matrix->eM11 = FixedFromDouble(c);
        matrix->eM12 = FixedFromDouble(s);
        matrix->eM21 = FixedFromDouble(-s);
        matrix->eM22 = FixedFromDouble(c);
        known->rotationAngle = angle;
        known->rotationMatrix = *matrix;
        known->rotationKnown = 1;
    }

    if (bitmap) {
        // An unknown format draws nothing, and its angle is not advanced.
        if (IsPixelFormat(bitmap->format))
            bitmap->angle = angle;
    } else if (device) {
        device->angle = angle;
    }
}
