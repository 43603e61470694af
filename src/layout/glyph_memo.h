/*
 * glyph_memo.h - copies of the glyphs a draw was lent, by character code
 * below 256: a character drawn again is written from its copy instead of
 * being asked for again (the platform's loan lasts only until the thread's
 * next glyph query). A glyph with no bitmap (a space) is kept as its
 * record and step alone. On a frame buffer that takes offsets, a copy also
 * holds its ink pixels' byte offsets for the target. A memo serves one
 * long draw, or, kept by the context (context/kept_glyphs.h), every draw
 * of one key.
 */
#ifndef LAYOUT_GLYPH_MEMO_H
#define LAYOUT_GLYPH_MEMO_H

#include <stddef.h>
#include <stdint.h>

#include "context/kept_glyphs.h"
#include "platform/platform.h"
#include "raster/placed_glyph.h"

const size_t MEMO_BYTES = 16384;
const uint32_t MEMO_OFFSETS = 4096;
const uint32_t MEMO_NO_INK = 0xFFFFFFFFu;

struct MemoGlyph {
    GLYPHMETRICS metrics;  // the record the query leaves
    int32_t size;          // 0: no bitmap
    uint32_t bits;         // offsets into bytes
    uint32_t ink;          // MEMO_NO_INK: none
    int32_t dx, dy;        // the pen's move, signed for the orientation
    int32_t rowAt;         // the landing row and column less the pen's
    int32_t columnAt;
    bool placeTried;  // offsets were made, or cannot be
    bool placed;      // `pixels` holds the ink's offsets
    struct PlacedGlyph pixels;
};

struct GlyphMemo {
    MemoGlyph *byCode[256];  // null: not yet lent
    uint32_t count;
    size_t used;
    uint32_t offsetsUsed;
    bool placing;  // the target takes offsets
    MemoGlyph glyphs[256];
    uint8_t bytes[MEMO_BYTES];
    int32_t offsets[MEMO_OFFSETS];
};

/* Empties a memo for a target that takes offsets or not. */
void ResetGlyphMemo(struct GlyphMemo *memo, bool placing);

/* The set the context keeps for `key` (emptied where it is new), or null
 * where the key keeps none yet: not drawn lately, or memory is short. */
struct GlyphMemo *KeptGlyphSet(struct KeptGlyphs *kept, const struct GlyphSetKey *key);

#endif /* LAYOUT_GLYPH_MEMO_H */
