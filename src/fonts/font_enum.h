/*
 * font_enum.h - reporting installed TrueType fonts to a host callback.
 */
#ifndef FONTS_FONT_ENUM_H
#define FONTS_FONT_ENUM_H

#include "common/result.h"
#include "znv.h"
#include "platform/platform.h"

/* Reports every TrueType font of `face` (null: of every face) on `dc` to
 * `callback`; nothing without a DC or a callback. Fails with
 * ERROR_NOT_ENOUGH_MEMORY when memory ran out before every font was
 * reported. */
Result ReportFonts(HDC dc, const char *face, ZNV_FontEnumProc callback, LPARAM userValue);

#endif /* FONTS_FONT_ENUM_H */
