/*
 * create_font.h - a font made from a loose font description and selected
 * into the owner's active DC.
 */
#ifndef FONTS_CREATE_FONT_H
#define FONTS_CREATE_FONT_H

#include "common/result.h"
#include "fonts/kept_font.h"
#include "fonts/known_match.h"

struct FontEntry;

/* What font creation works on: its owner's font slot, DCs, catalog and
 * kept font. */
struct FontSlot {
    HFONT *font;                   /* the current font, replaced; or null in it */
    HDC activeDC;                  /* where the new font is selected, or null */
    HDC memDC;                     /* the owner's memory DC, or null */
    const struct FontEntry *fonts; /* the catalog the description is matched by */
    struct KeptFont *kept;         /* what made *font, while it can be kept */
    struct KnownMatches **matches; /* the owner's known matches, or null in it */
};

/* How a creation went, beyond its result. */
struct FontCreation {
    bool selected;    /* made and selected (false: no active DC, or the selection failed) */
    bool kept;        /* the current font stood for the description: nothing was made */
    bool privateFont; /* made and selected only into the memory DC: no host holds it */
};

/* Deletes the current font, matches the description against the catalog
 * (rewriting its faceName), makes the font and selects it into the active
 * DC, storing what it displaced. Fails when the font cannot be made, with
 * the code the platform left. */
Result CreateSelectedFont(struct FontSlot slot, ZNV_FontDesc *description, struct FontCreation *creation);

#endif /* FONTS_CREATE_FONT_H */
