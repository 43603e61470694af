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

} // namespace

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

ZNV_TextRequest MakeRequest(const Options &options, const std::string &text, uint32_t ink,
                            uint32_t background)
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

double TargetRadians(double degrees)
{
    // The library reads a negative angle as 180 degrees plus its size, so
    // angles are handed over in [0, 360).
    double d = fmod(degrees, 360.0);
    if (d < 0.0)
        d += 360.0;
    const double radians = d * (kLibraryPi / 180.0);
    if (d != floor(d))
        return radians;
    double below = radians, above = radians;
    for (int i = 0; i < 8; ++i) {
        if (LibraryDegrees(below) == d)
            return below;
        if (LibraryDegrees(above) == d)
            return above;
        below = nextafter(below, 0.0);
        above = nextafter(above, 10.0);
    }
    return radians;
}
