// The attribute and metric exports: each maps its query's result.
#include "context/attributes.h"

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
    return ColorOrZero(ReplaceBkColor(context, color));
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
    return ReplaceBkMode(context, mode);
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
    COLORREF previous = ReplaceTextColor(context, color);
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
