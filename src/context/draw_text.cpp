// ZNV_DrwText: font, the request's three attributes, then the draw, in one
// call. Exported a second time as ZNV_DrwRestrictedText: one entry point
// under two names.
#include "context/context.h"

extern "C" int32_t ZNV_DrwText(const ZNV_TextRequest *request, int32_t x, int32_t y, ZNV_Context *context,
                               ZNV_FontDesc *description)
{
    if (!context || !description || !request)
        return 1;
    // Without its font selected the draw would use whatever the DC holds.
    if (ZNV_CreateFont(context, description) != 0)
        return 1;
    ZNV_SetBkColor(context, request->bkColor);
    ZNV_SetBkMode(context, request->bkMode);
    ZNV_SetTextColor(context, request->textColor);
    return ZNV_ExtTextOut(context, x, y, request, description) != 0 ? 1 : 0;
}

#ifndef _WIN32
// On Windows the module definition file gives the second name.
extern "C" int32_t ZNV_DrwRestrictedText(const ZNV_TextRequest *request, int32_t x, int32_t y, ZNV_Context *context,
                                         ZNV_FontDesc *description) __attribute__((alias("ZNV_DrwText")));
#endif
