/*
 * font_enum.h - reporting installed TrueType fonts to a host callback.
 */
#ifndef FONTS_FONT_ENUM_H
#define FONTS_FONT_ENUM_H

#include "common/result.h"
#include "znv.h"
#include "platform/platform.h"

/* The state of one ZNV_EnumFonts call, the LPARAM of its enumerations. */
struct FontEnumRecord {
    HDC hdc;                   /* the active DC when the call began */
    ZNV_FontEnumProc callback; /* the host's */
    LPARAM userValue;          /* handed back unchanged */
    int32_t exhausted;         /* a description could not be allocated:
                                  nothing more is reported */
};

/* Reports every TrueType font of `face` (null: of every face) on `dc` to
 * `callback`; nothing without a DC or a callback. Fails with
 * ERROR_NOT_ENOUGH_MEMORY when memory ran out before every font was
 * reported. */
Result ReportFonts(HDC dc, const char *face, ZNV_FontEnumProc callback, LPARAM userValue);

/* EnumFontsA callback of the all-faces route: enumerates the fonts of each
 * TrueType face. `param` is the FontEnumRecord. Always returns 1. */
int CALLBACK EnumFaceCallback(const LOGFONTA *font, const TEXTMETRICA *metrics, DWORD fontType, LPARAM param);

/* EnumFontsA callback that reports one TrueType font to the host. Always
 * returns 1. */
int CALLBACK EnumFontCallback(const LOGFONTA *font, const TEXTMETRICA *metrics, DWORD fontType, LPARAM param);

#endif /* FONTS_FONT_ENUM_H */
