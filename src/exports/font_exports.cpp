// ZNV_CreateFont and ZNV_EnumFonts.
#include "context/context_font.h"
#include "fonts/font_enum.h"

namespace {

// The failure's last-error code. A platform that fails without setting one
// (wine does, when its handle table is full) leaves 0, or any stale code;
// those that would read as success (0), as "created, not selected" (1) or
// as a null argument (-1) become ERROR_CAN_NOT_COMPLETE.
int32_t FailureCode(DWORD error)
{
    int32_t code = static_cast<int32_t>(error);
    if (code == 0 || code == 1 || code == -1)
        return ERROR_CAN_NOT_COMPLETE;
    return code;
}

}  // namespace

extern "C" int32_t ZNV_CreateFont(ZNV_Context *context, ZNV_FontDesc *description)
{
    if (!context || !description)
        return -1;
    bool selected;
    const Result result = SetContextFont(context, description, &selected);
    LeaveLastError(result);
    if (result.failed)
        return FailureCode(result.code);
    return selected ? 0 : 1;
}

extern "C" int32_t ZNV_EnumFonts(ZNV_Context *context, const char *face, ZNV_FontEnumProc callback, LPARAM userValue)
{
    if (!context)
        return -1;
    const Result result = ReportFonts(ActiveDC(context), face, callback, userValue);
    LeaveLastError(result);
    return static_cast<int32_t>(result.code);
}
