// The attribute and metric calls: queries, and setters that return what
// they replaced; the platform's result unchanged, 0 with no active DC.
#include "context/attributes.h"

COLORREF QueryBkColor(const ZNV_Context *context)
{
    HDC dc = ActiveDC(context);
    return dc ? GetBkColor(dc) : 0;
}

COLORREF ReplaceBkColor(const ZNV_Context *context, COLORREF color)
{
    HDC dc = ActiveDC(context);
    return dc ? SetBkColor(dc, color) : 0;
}

int QueryBkMode(const ZNV_Context *context)
{
    HDC dc = ActiveDC(context);
    return dc ? GetBkMode(dc) : 0;
}

int ReplaceBkMode(const ZNV_Context *context, int mode)
{
    HDC dc = ActiveDC(context);
    return dc ? SetBkMode(dc, mode) : 0;
}

COLORREF QueryTextColor(const ZNV_Context *context)
{
    HDC dc = ActiveDC(context);
    return dc ? GetTextColor(dc) : 0;
}

COLORREF ReplaceTextColor(const ZNV_Context *context, COLORREF color)
{
    HDC dc = ActiveDC(context);
    return dc ? SetTextColor(dc, color) : 0;
}

// A null output record would be written through by the platform (wine
// faults on it): refused with the invalid-parameter code instead.
BOOL QueryCharWidth(const ZNV_Context *context, UINT code, INT *width)
{
    HDC dc = ActiveDC(context);
    if (!dc)
        return FALSE;
    if (!width) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Windows under wine writes two widths for a code whose high byte leads
    // no character of the font's code page: never past the host's one.
    INT widths[2] = {0, 0};
    // With UTF-8 (65001) as the ANSI code page the code is a Unicode
    // scalar value.
    if (GetACP() == 65001) {
        if (!GetCharWidth32W(dc, code, code, widths))
            return FALSE;
    } else if (!GetCharWidthA(dc, code, code, widths)) {
        return FALSE;
    }
    *width = widths[0];
    return TRUE;
}

BOOL QueryTextMetrics(const ZNV_Context *context, TEXTMETRICA *metrics)
{
    HDC dc = ActiveDC(context);
    if (!dc)
        return FALSE;
    if (!metrics) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return GetTextMetricsA(dc, metrics);
}
