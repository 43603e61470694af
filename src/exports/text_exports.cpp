// ZNV_GetTextExtent, ZNV_ExtTextOut and ZNV_DrwText. ZNV_DrwText is
// exported a second time as ZNV_DrwRestrictedText: one entry point under
// two names.
#include "context/attributes.h"
#include "context/context_font.h"
#include "layout/glyph_walk.h"
#include "layout/text_extent.h"

extern "C" int32_t ZNV_GetTextExtent(ZNV_Context *context, const char *string, SIZE *extent)
{
    if (!context)
        return -1;
    const Result result = MeasureTextExtent(context, string, extent);
    LeaveLastError(result);
    return static_cast<int32_t>(result.code);
}

extern "C" int32_t ZNV_ExtTextOut(ZNV_Context *context, int32_t x, int32_t y, const ZNV_TextRequest *request,
                                  const ZNV_FontDesc *)
{
    if (!context)
        return -1;
    // The draw reports nothing but the last-error code it leaves.
    LeaveLastError(DrawTextRequest(context, x, y, request));
    return 0;
}

// Font, the request's three attributes, then the draw, in one call.
extern "C" int32_t ZNV_DrwText(const ZNV_TextRequest *request, int32_t x, int32_t y, ZNV_Context *context,
                               ZNV_FontDesc *description)
{
    if (!context || !description || !request)
        return 1;
    // Without its font selected the draw would use whatever the DC holds.
    bool selected;
    const Result font = SetContextFont(context, description, &selected);
    if (font.failed || !selected) {
        LeaveLastError(font);
        return 1;
    }
    // The attributes' failures leave their codes; the draw goes on.
    const Result last = ReplaceDrawAttributes(context, request->bkColor, request->bkMode, request->textColor);
    const Result draw = DrawTextRequest(context, x, y, request);
    LeaveLastError(draw.failed ? draw : last);
    return 0;
}

#ifndef _WIN32
// On Windows the module definition file gives the second name.
extern "C" int32_t ZNV_DrwRestrictedText(const ZNV_TextRequest *request, int32_t x, int32_t y, ZNV_Context *context,
                                         ZNV_FontDesc *description) __attribute__((alias("ZNV_DrwText")));
#endif
