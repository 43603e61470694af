// The attribute and metric calls: an internal query each (the platform's
// result unchanged, 0 with no active DC) and the export's mapping of it.
#include "context/attributes.h"

COLORREF QueryBkColor(const ZNV_Context *context)
{
    HDC dc = ActiveDC(context);
    return dc ? GetBkColor(dc) : 0;
}

COLORREF QuerySetBkColor(const ZNV_Context *context, COLORREF color)
{
    HDC dc = ActiveDC(context);
    return dc ? SetBkColor(dc, color) : 0;
}

int QueryBkMode(const ZNV_Context *context)
{
    HDC dc = ActiveDC(context);
    return dc ? GetBkMode(dc) : 0;
}

int QuerySetBkMode(const ZNV_Context *context, int mode)
{
    HDC dc = ActiveDC(context);
    return dc ? SetBkMode(dc, mode) : 0;
}

COLORREF QueryTextColor(const ZNV_Context *context)
{
    HDC dc = ActiveDC(context);
    return dc ? GetTextColor(dc) : 0;
}

COLORREF QuerySetTextColor(const ZNV_Context *context, COLORREF color)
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
    if (!GetCharWidthA(dc, code, code, widths))
        return FALSE;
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

namespace {

// Three color calls report a platform failure as 0.
int32_t ColorOrZero(COLORREF color)
{
    return color == CLR_INVALID ? 0 : static_cast<int32_t>(color);
}

}  // namespace

extern "C" int32_t ZNV_GetBkColor(ZNV_Context *context)
{
    if (!context)
        return -1;
    return ColorOrZero(QueryBkColor(context));
}

extern "C" int32_t ZNV_SetBkColor(ZNV_Context *context, COLORREF color)
{
    if (!context)
        return -1;
    return ColorOrZero(QuerySetBkColor(context, color));
}

extern "C" int32_t ZNV_GetBkMode(ZNV_Context *context)
{
    if (!context)
        return -1;
    return QueryBkMode(context);
}

extern "C" int32_t ZNV_SetBkMode(ZNV_Context *context, int32_t mode)
{
    if (!context)
        return -1;
    return QuerySetBkMode(context, mode);
}

extern "C" int32_t ZNV_GetTextColor(ZNV_Context *context)
{
    if (!context)
        return -1;
    return ColorOrZero(QueryTextColor(context));
}

extern "C" int32_t ZNV_SetTextColor(ZNV_Context *context, COLORREF color)
{
    if (!context)
        return -1;
    // Unlike the other color calls, a failure here reports the error code.
    COLORREF previous = QuerySetTextColor(context, color);
    if (previous == CLR_INVALID)
        return static_cast<int32_t>(GetLastError());
    return static_cast<int32_t>(previous);
}

extern "C" int32_t ZNV_GetCharWidth(ZNV_Context *context, uint32_t code, int32_t *width)
{
    if (!context)
        return -1;
    if (QueryCharWidth(context, code, width))
        return 0;
    return static_cast<int32_t>(GetLastError());
}

extern "C" int32_t ZNV_GetTextMetrics(ZNV_Context *context, TEXTMETRICA *metrics)
{
    if (!context)
        return -1;
    if (QueryTextMetrics(context, metrics))
        return 0;
    return static_cast<int32_t>(GetLastError());
}
