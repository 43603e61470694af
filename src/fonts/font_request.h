/*
 * font_request.h - matching a loose face text against the catalog.
 */
#ifndef FONTS_FONT_REQUEST_H
#define FONTS_FONT_REQUEST_H

#include "fonts/catalog.h"

/* Rewrites faceName with the first fitting entry's face: 1, else 0. */
int MatchFontRequest(ZNV_FontDesc *description, const struct FontEntry *first);

#endif /* FONTS_FONT_REQUEST_H */
