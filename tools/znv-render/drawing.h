// The library records that the command line describes.
#ifndef ZNV_RENDER_DRAWING_H
#define ZNV_RENDER_DRAWING_H

#include <string>

#include <znv.h>
#include "platform_api.h"

#include "options.h"

ZNV_FontDesc MakeFontDesc(const Options &options);

// A request for `text`, which must outlive it.
ZNV_TextRequest MakeRequest(const Options &options, const std::string &text, uint32_t ink, uint32_t background);

// The angle of draw `frame` (from 0) in degrees, in (-180, 180]: the
// start angle turned by frame + 1 steps, or the start angle without a step.
double FrameDegrees(const Options &options, int32_t frame);

// Degrees to the radians a target holds. Whole multiples of 90 come out so
// that the library's own degree conversion gives them back exactly, as its
// right-to-left and vertical start-point rules test for exact angles.
double TargetRadians(double degrees);

#endif
