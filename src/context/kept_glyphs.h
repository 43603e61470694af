/*
 * kept_glyphs.h - the glyph sets a context keeps from draw to draw on its
 * frame buffer: each set holds the copies a draw was lent, and stands for
 * every later draw of the same key. The walk fills and reads them
 * (layout/glyph_memo.h); the context frees their blocks.
 */
#ifndef CONTEXT_KEPT_GLYPHS_H
#define CONTEXT_KEPT_GLYPHS_H

#include <stdint.h>

#include "platform/platform.h"

struct GlyphMemo;

/* Everything that decides what a draw's glyph queries answer and where
 * their copies land. */
struct GlyphSetKey {
    uint64_t font;       /* the realised font the DC's queries answer from */
    uint32_t generation; /* the platform's glyph cache's */
    int32_t matrix[4];   /* the draw's MAT2, word by word */
    UINT codePage;       /* how the text's bytes read as characters */
    int32_t orientation; /* the pen's moves, the landing and the row order */
    int32_t format;      /* with the stride, the ink's byte offsets */
    int32_t stride;
    uint8_t family9x; /* the sign of a record's vertical increment */
    uint8_t placing;  /* the target takes offsets */
};

enum { KEPT_GLYPH_SETS = 4, SEEN_GLYPH_KEYS = 4 };

struct KeptGlyphs {
    struct GlyphSetKey keys[KEPT_GLYPH_SETS];
    uint64_t lastUse[KEPT_GLYPH_SETS];       /* 0: the slot holds no set */
    struct GlyphMemo *sets[KEPT_GLYPH_SETS]; /* malloc'd when first needed, or null */
    uint64_t clock;
    /* Keys drawn lately that keep no set: a key keeps one from its second
     * draw, so a text turning by a new angle every draw keeps none. */
    struct GlyphSetKey seen[SEEN_GLYPH_KEYS];
    uint32_t seenCount, seenNext;
};

#endif /* CONTEXT_KEPT_GLYPHS_H */
