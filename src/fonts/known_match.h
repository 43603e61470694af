/*
 * known_match.h - the last few descriptions a context matched, and what the
 * match made of them.
 *
 * Matching reads nothing but the description's bytes, the catalog and the
 * locale's lower-casing, and calls no platform function: the same three
 * give the same face name written back and the same face asked for. A host
 * that switches between a few fonts makes each again and again; its
 * matches are looked up here instead of walking the catalog.
 */
#ifndef FONTS_KNOWN_MATCH_H
#define FONTS_KNOWN_MATCH_H

#include <stddef.h>

#include "znv.h"

struct FontEntry;

enum { KNOWN_MATCHES = 2 };

struct KnownMatch {
    ZNV_FontDesc asked;             /* the description before the match */
    char given[64];                 /* its faceName after it */
    const struct FontEntry *fonts;  /* the catalog; null: no match known here */
    const struct FontEntry *chosen; /* the entry whose name the platform is asked for */
    const void *lowering;           /* LowerCaseStamp() of the match */
};

struct KnownMatches {
    struct KnownMatch match[KNOWN_MATCHES];
    size_t next; /* replaced next */
};

/* MatchFontRequest, then ChooseFace into `face` (`faceSize` bytes, the
 * host's own face text with an empty catalog): from a known match where
 * the description, the catalog and `lowering` are one's, else matched and
 * kept in *known (made on first use; none kept when it cannot be made, or
 * with no catalog or no lowering to tell). */
void MatchFace(struct KnownMatches **known, const struct FontEntry *fonts, const void *lowering,
               ZNV_FontDesc *description, char *face, size_t faceSize);

#endif /* FONTS_KNOWN_MATCH_H */
