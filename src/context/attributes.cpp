// The attribute and metric calls: queries, and setters that give what they
// replaced; the platform's value unchanged, 0 with no active DC.
#include "context/attributes.h"

namespace {

// A colour from the platform: CLR_INVALID is its failure.
Result ColorResult(COLORREF value, COLORREF *color)
{
    *color = value;
    return value == CLR_INVALID ? FailureAsLeft() : Success();
}

// A mode from the platform: 0 is its failure.
Result ModeResult(int value, int *mode)
{
    *mode = value;
    return value == 0 ? FailureAsLeft() : Success();
}

}  // namespace

Result QueryBkColor(const ZNV_Context *context, COLORREF *color)
{
    HDC dc = ActiveDC(context);
    return ColorResult(dc ? GetBkColor(dc) : 0, color);
}

Result ReplaceBkColor(const ZNV_Context *context, COLORREF color, COLORREF *previous)
{
    HDC dc = ActiveDC(context);
    return ColorResult(dc ? SetBkColor(dc, color) : 0, previous);
}

Result QueryBkMode(const ZNV_Context *context, int *mode)
{
    HDC dc = ActiveDC(context);
    if (!dc) {
        *mode = 0;
        return Success();
    }
    return ModeResult(GetBkMode(dc), mode);
}

Result ReplaceBkMode(const ZNV_Context *context, int mode, int *previous)
{
    HDC dc = ActiveDC(context);
    if (!dc) {
        *previous = 0;
        return Success();
    }
    return ModeResult(SetBkMode(dc, mode), previous);
}

Result QueryTextColor(const ZNV_Context *context, COLORREF *color)
{
    HDC dc = ActiveDC(context);
    return ColorResult(dc ? GetTextColor(dc) : 0, color);
}

Result ReplaceTextColor(const ZNV_Context *context, COLORREF color, COLORREF *previous)
{
    HDC dc = ActiveDC(context);
    return ColorResult(dc ? SetTextColor(dc, color) : 0, previous);
}

// A null output record would be written through by the platform (wine
// faults on it): refused with the invalid-parameter code instead.
Result QueryCharWidth(const ZNV_Context *context, UINT code, INT *width)
{
    HDC dc = ActiveDC(context);
    if (!dc)
        return FailureAsLeft();
    if (!width)
        return Failure(ERROR_INVALID_PARAMETER);
    // Windows under wine writes two widths for a code whose high byte leads
    // no character of the font's code page: never past the host's one.
    INT widths[2] = {0, 0};
    // With UTF-8 (65001) as the ANSI code page the code is a Unicode
    // scalar value.
    if (GetACP() == 65001) {
        if (!GetCharWidth32W(dc, code, code, widths))
            return FailureAsLeft();
    } else if (!GetCharWidthA(dc, code, code, widths)) {
        return FailureAsLeft();
    }
    *width = widths[0];
    return Success();
}

Result QueryTextMetrics(const ZNV_Context *context, TEXTMETRICA *metrics)
{
    HDC dc = ActiveDC(context);
    if (!dc)
        return FailureAsLeft();
    if (!metrics)
        return Failure(ERROR_INVALID_PARAMETER);
    return GetTextMetricsA(dc, metrics) ? Success() : FailureAsLeft();
}
