// The attribute and metric exports: each maps its query's result.
#include "context/attributes.h"

namespace {

// Three color calls report a failure as 0.
int32_t ColorOrZero(Result result, COLORREF color)
{
    // Success leaves the last-error code untouched, so a 0 for black or for no active DC sets no
    // code, unlike a failure's 0.
    LeaveLastError(result);
    // CLR_INVALID cast to int32_t would be -1, which the exports already return for a null
    // context; 0 keeps the two apart.
    return result.failed ? 0 : static_cast<int32_t>(color);
}

// The metric calls report a failure by its last-error code.
int32_t CodeOf(Result result)
{
    LeaveLastError(result);
    return static_cast<int32_t>(result.code);
}

}  // namespace

extern "C" int32_t ZNV_GetBkColor(ZNV_Context *context)
{
    if (!context)
        return -1;
    COLORREF color;
    const Result result = QueryBkColor(context, &color);
    return ColorOrZero(result, color);
}

extern "C" int32_t ZNV_SetBkColor(ZNV_Context *context, COLORREF color)
{
    if (!context)
        return -1;
    COLORREF previous;
    const Result result = ReplaceBkColor(context, color, &previous);
    return ColorOrZero(result, previous);
}

extern "C" int32_t ZNV_GetBkMode(ZNV_Context *context)
{
    if (!context)
        return -1;
    int mode;
    // The query writes mode on every path, so it is defined even after a failure, when it is 0, as
    // with no active DC.
    LeaveLastError(QueryBkMode(context, &mode));
    return mode;
}

extern "C" int32_t ZNV_SetBkMode(ZNV_Context *context, int32_t mode)
{
    if (!context)
        return -1;
    int previous;
    LeaveLastError(ReplaceBkMode(context, mode, &previous));
    return previous;
}

extern "C" int32_t ZNV_GetTextColor(ZNV_Context *context)
{
    if (!context)
        return -1;
    COLORREF color;
    const Result result = QueryTextColor(context, &color);
    return ColorOrZero(result, color);
}

extern "C" int32_t ZNV_SetTextColor(ZNV_Context *context, COLORREF color)
{
    if (!context)
        return -1;
    // Unlike the other color calls, a failure here reports the error code.
    COLORREF previous;
    const Result result = ReplaceTextColor(context, color, &previous);
    // CodeOf both sets the last-error code and returns it: if the failure leaves 6, the host gets
    // 6.
    return result.failed ? CodeOf(result) : static_cast<int32_t>(previous);
}

extern "C" int32_t ZNV_GetCharWidth(ZNV_Context *context, uint32_t code, int32_t *width)
{
    if (!context)
        return -1;
    // The active DC is checked before width, so a null width gives ERROR_INVALID_PARAMETER only
    // when there is one; a failure leaves *width unwritten.
    return CodeOf(QueryCharWidth(context, code, width));
}

extern "C" int32_t ZNV_GetTextMetrics(ZNV_Context *context, TEXTMETRICA *metrics)
{
    if (!context)
        return -1;
    return CodeOf(QueryTextMetrics(context, metrics));
}
