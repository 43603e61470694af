/*
 * font_enum_p.h - the record and callbacks of a font report, for its tests
 * only: the library's other sources do not include this header.
 */
#ifndef FONTS_FONT_ENUM_P_H
#define FONTS_FONT_ENUM_P_H

#include "fonts/font_enum.h"

/* The state of one ZNV_EnumFonts call, the LPARAM of its enumerations. */
struct FontEnumRecord {
    HDC hdc;                   /* the active DC when the call began */
    ZNV_FontEnumProc callback; /* the host's */
    LPARAM userValue;          /* handed back unchanged */
    int32_t exhausted;         /* a description could not be allocated:
                                  nothing more is reported */
};

/* EnumFontsA callback of the all-faces route: enumerates the fonts of each
 * TrueType face. `param` is the FontEnumRecord. Always returns 1. */
int CALLBACK EnumFaceCallback(const LOGFONTA *font, const TEXTMETRICA *metrics, DWORD fontType, LPARAM param);

/* EnumFontsA callback that reports one TrueType font to the host. Always
 * returns 1. */
int CALLBACK EnumFontCallback(const LOGFONTA *font, const TEXTMETRICA *metrics, DWORD fontType, LPARAM param);

#endif /* FONTS_FONT_ENUM_P_H */
