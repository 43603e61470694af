// ZNV_CreateFont and ZNV_EnumFonts.
#include "context/context_font.h"
#include "fonts/font_enum.h"

extern "C" int32_t ZNV_CreateFont(ZNV_Context *context, ZNV_FontDesc *description)
{
    if (!context || !description)
        return -1;
    return SetContextFont(context, description);
}

extern "C" int32_t ZNV_EnumFonts(ZNV_Context *context, const char *face, ZNV_FontEnumProc callback, LPARAM userValue)
{
    if (!context)
        return -1;
    return ReportFonts(ActiveDC(context), face, callback, userValue);
}
