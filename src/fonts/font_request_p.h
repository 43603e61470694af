/*
 * font_request_p.h - the steps of request matching, for its tests only: the
 * library's other sources do not include this header.
 */
#ifndef FONTS_FONT_REQUEST_P_H
#define FONTS_FONT_REQUEST_P_H

#include "fonts/font_request.h"

enum { FONT_QUERY_TEXT = 64, FONT_QUERY_TOKENS = 10 };

struct FontQuery {
    char faceText[FONT_QUERY_TEXT];  /* normalised copy, cut in place */
    char *tokens[FONT_QUERY_TOKENS]; /* into faceText; null after the last */
    char *boldWord;                  /* the last token beginning "bold" */
    char *italicWord;                /* the last token beginning "italic" */
    char *obliqueWord;               /* the last token beginning "oblique" */
};

/* Fills a zeroed query from the description's faceName. */
void ParseFontRequest(const ZNV_FontDesc *description, struct FontQuery *query);

/* 1 when the entry satisfies every token of the query. */
int TestFontEntry(const struct FontEntry *entry, const struct FontQuery *query);

#endif /* FONTS_FONT_REQUEST_P_H */
