/*
 * catalog.h - the list of installed Western and Symbol TrueType fonts, in
 * the platform's enumeration order. A context built while the font set
 * stays the same shares the list of the context before it; the list never
 * changes once built.
 */
#ifndef FONTS_CATALOG_H
#define FONTS_CATALOG_H

#include "znv.h"
#include "platform/platform.h"

/* Request matching reads this many bytes of a face name at most. */
enum { FONT_NAME_MATCHED = 63 };

struct FontEntry {
    char *faceName; /* owned; strlen + 1 bytes, then `lowered` in the same block */
    void *reserved; /* always null: nothing sets it; the release would free it */
    int32_t bold;   /* style name contains "bold" */
    int32_t italic; /* style name contains "italic" */
    struct FontEntry *next;
    /* The name's first FONT_NAME_MATCHED bytes lowered as request matching
     * lowers them, in the locale whose lower-casing is `loweredBy`
     * (LowerCaseStamp; null: none, matching lowers the name itself). Made
     * once with the entry, so that a creation lowers no catalog name. */
    const char *lowered;
    const void *loweredBy;
    uint64_t loweredBytes; /* ByteSetOf(lowered) */
};

/* The share that holds a list for the contexts of one font set. */
struct SharedCatalog;

/* A list as it is built, each entry appended at its tail. */
struct FontList {
    struct FontEntry *first;
    struct FontEntry *last; /* null when not known: found by walking */
    int32_t lost;           /* entries left out for want of memory */
};

/* A context's list: the one shared by the contexts of the same font set
 * (*shared set to its share), or one of its own made with two enumeration
 * passes (*shared null). Null with *cutByMemory set when memory ran out on
 * the way: a context must not start with part of the fonts. */
struct FontEntry *BuildCatalog(struct SharedCatalog **shared, bool *cutByMemory);

/* Fills `list` (ignored on entry) with a list of its own, made with two
 * enumeration passes: true when it is whole (every entry allocated, every
 * pass done). */
bool EnumerateCatalog(struct FontList *list);

/* Gives up a context's list: its share when `shared` is set, else the
 * list `fonts` it owns. */
void DropCatalog(struct FontEntry *fonts, struct SharedCatalog *shared);

/* Frees the entry and every entry after it; null does nothing. */
void ReleaseCatalog(struct FontEntry *first);

#endif /* FONTS_CATALOG_H */
