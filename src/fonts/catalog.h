/*
 * catalog.h - the list of installed Western and Symbol TrueType fonts, in
 * the platform's enumeration order. A context built while the font set
 * stays the same shares the list of the context before it; the list never
 * changes once built.
 */
#ifndef FONTS_CATALOG_H
#define FONTS_CATALOG_H

#include "context/context.h"

struct FontEntry {
    char *faceName; /* owned; exactly strlen + 1 bytes */
    void *reserved; /* owned; null when built, freed if set */
    int32_t bold;   /* style name contains "bold" */
    int32_t italic; /* style name contains "italic" */
    struct FontEntry *next;
};

/* Fills context->fonts (null on entry): the list shared by the contexts of
 * the same font set, or one of its own made with two enumeration passes. */
void BuildCatalog(ZNV_Context *context);

/* Fills context->fonts with a list of its own, made with two enumeration
 * passes: true when it is whole (every entry allocated, every pass done). */
bool EnumerateCatalog(ZNV_Context *context);

/* Gives up the context's list: its share, or the list it owns. */
void DropCatalog(ZNV_Context *context);

/* Frees the entry and every entry after it; null does nothing. */
void ReleaseCatalog(struct FontEntry *first);

/* EnumFontFamiliesExA callback; `font` is an ENUMLOGFONTEXA, `param` the
 * context. Always returns 1. */
int CALLBACK CatalogCallback(const LOGFONTA *font, const TEXTMETRICA *metrics, DWORD fontType, LPARAM param);

/* Appends one entry to a list the context owns; an entry that cannot be
 * allocated is left out. */
void AppendFontEntry(ZNV_Context *context, const char *faceName, int32_t bold, int32_t italic);

#endif /* FONTS_CATALOG_H */
