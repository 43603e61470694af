// font_metrics.h - text metrics of a face at a pixel size, computed from the
// font's tables with Windows' (and wine's) formulas and rounding.
#ifndef ZNVGDI_FONT_METRICS_H
#define ZNVGDI_FONT_METRICS_H

#include "font_face.h"

namespace znvgdi {

// The metrics before the ANSI conversion: characters are 16-bit.
struct FaceMetrics {
    LONG height = 0, ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
    LONG aveCharWidth = 0, maxCharWidth = 0, weight = 0, overhang = 0;
    LONG aspectX = 96, aspectY = 96;
    WORD firstChar = 0, lastChar = 0, defaultChar = 0, breakChar = 0;
    BYTE italic = 0, underlined = 0, struckOut = 0, pitchAndFamily = 0, charSet = 0;
};

// The em size in pixels that a LOGFONT height asks for (0: default size).
// With a VDMX table the size may come from it, with the ascent and descent
// to use (yMax, -yMin); both stay 0 otherwise.
struct PixelSize {
    LONG ppem = 0;
    int yMax = 0, yMin = 0;
};
PixelSize PpemForHeight(const FaceTables &tables, LONG height);

// Metrics of the face at a size, with the simulations applied as flags.
FaceMetrics MetricsAt(const FaceTables &tables, const PixelSize &size, bool fakeBold, bool fakeItalic);

// Rounded a * b / c, halves away from zero (Windows' MulDiv).
int RoundMulDiv(int a, int b, int c);

// Fills the ANSI record (first and last character clipped to one byte).
void ToTextMetricA(const FaceMetrics &m, TEXTMETRICA *out);

}  // namespace znvgdi

#endif  // ZNVGDI_FONT_METRICS_H
