/*
 * catalog_p.h - the catalog's steps, for its tests only: the library's
 * other sources do not include this header.
 */
#ifndef FONTS_CATALOG_P_H
#define FONTS_CATALOG_P_H

#include "fonts/catalog.h"

/* EnumFontFamiliesExA callback; `font` is an ENUMLOGFONTEXA, `param` the
 * FontList (null appends nothing). Always returns 1. */
int CALLBACK CatalogCallback(const LOGFONTA *font, const TEXTMETRICA *metrics, DWORD fontType, LPARAM param);

/* Appends one entry to the list; an entry that cannot be allocated is left
 * out and counted. */
void AppendFontEntry(struct FontList *list, const char *faceName, int32_t bold, int32_t italic);

#endif /* FONTS_CATALOG_P_H */
