/*
 * catalog.h - each context's list of installed Western and Symbol
 * TrueType fonts, in the platform's enumeration order.
 */
#ifndef FONTS_CATALOG_H
#define FONTS_CATALOG_H

#include "znv.h"
#include "platform/platform.h"

struct FontEntry {
    char *faceName; /* owned; exactly strlen + 1 bytes */
    void *reserved; /* owned; null when built, freed if set */
    int32_t bold;   /* style name contains "bold" */
    int32_t italic; /* style name contains "italic" */
    struct FontEntry *next;
};

/* The installed fonts, from two enumeration passes; null when there are
 * none. */
struct FontEntry *BuildCatalog(void);

/* Frees the entry and every entry after it; null does nothing. */
void ReleaseCatalog(struct FontEntry *first);

/* EnumFontFamiliesExA callback; `font` is an ENUMLOGFONTEXA, `param` the
 * list's first-entry pointer (FontEntry **; null appends nothing). Always
 * returns 1. */
int CALLBACK CatalogCallback(const LOGFONTA *font, const TEXTMETRICA *metrics, DWORD fontType, LPARAM param);

/* Appends one entry to the list at *list; an entry that cannot be
 * allocated is left out. */
void AppendFontEntry(struct FontEntry **list, const char *faceName, int32_t bold, int32_t italic);

#endif /* FONTS_CATALOG_H */
