#include "drawing.h"

#include <math.h>
#include <string.h>

namespace {

// The constants the library converts angles with.
const double kLibraryPi = 3.14159265359;
const double kLibraryInversePi = 0.3183098861837697;

double LibraryDegrees(double radians)
{
    const double t = radians < 0.0 ? kLibraryPi - radians : radians;
    return (t * 180.0) * kLibraryInversePi;
}

}  // namespace

ZNV_FontDesc MakeFontDesc(const Options &options)
{
    ZNV_FontDesc d;
    memset(&d, 0, sizeof d);
    d.height = options.height;
    d.width = options.width;
    d.weight = options.weight;
    d.escapement = options.escapement;
    d.orientation = options.charOrientation;
    d.italic = options.italic;
    d.underline = options.underline;
    d.strikeOut = options.strikeOut;
    strncpy(d.faceName, options.face.c_str(), sizeof d.faceName - 1);
    return d;
}

ZNV_TextRequest MakeRequest(const Options &options, const std::string &text, uint32_t ink, uint32_t background)
{
    ZNV_TextRequest r;
    memset(&r, 0, sizeof r);
    r.text = text.c_str();
    r.length = static_cast<int32_t>(text.size());
    r.bkColor = background;
    r.bkMode = TRANSPARENT;
    r.textColor = ink;
    r.direction = options.direction;
    return r;
}

double FrameDegrees(const Options &options, int32_t frame)
{
    // The first draw is already turned by one step. Whole turns are taken
    // off before the sum, so that large values keep their fraction.
    const double turns = fmod(options.step, 360.0) * (frame + 1.0);
    double d = fmod(fmod(options.angle, 360.0) + fmod(turns, 360.0), 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d <= -180.0)
        d += 360.0;
    return d;
}

double TargetRadians(double degrees)
{
    // Kept in (-180, 180], where the library's degree and radian
    // conversions undo each other; it reads -u as 180 + u degrees.
    double d = fmod(degrees, 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d <= -180.0)
        d += 360.0;
    const double radians = d * (kLibraryPi / 180.0);
    if (d != floor(d))
        return radians;
    const double libraryForm = d < 0.0 ? 180.0 - d : d;
    double below = radians, above = radians;
    for (int i = 0; i < 8; ++i) {
        if (LibraryDegrees(below) == libraryForm)
            return below;
        if (LibraryDegrees(above) == libraryForm)
            return above;
        below = nextafter(below, -10.0);
        above = nextafter(above, 10.0);
    }
    return radians;
}
