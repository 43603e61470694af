// A draw's copies of its glyphs, and the sets of them a context keeps.
#include <stdlib.h>
#include <string.h>

#include "layout/glyph_memo.h"

namespace {

// Field by field: a key just made is read back in the widths it was
// written in, which the store buffer forwards (a wide load over narrow
// stores waits for them).
bool SameKey(const GlyphSetKey &a, const GlyphSetKey &b)
{
    return a.font == b.font && a.generation == b.generation && a.matrix[0] == b.matrix[0] &&
           a.matrix[1] == b.matrix[1] && a.matrix[2] == b.matrix[2] && a.matrix[3] == b.matrix[3] &&
           a.codePage == b.codePage && a.orientation == b.orientation && a.format == b.format && a.stride == b.stride &&
           a.family9x == b.family9x && a.placing == b.placing;
}

// Whether the key was drawn lately; it is then taken off the list.
bool TakeSeen(KeptGlyphs *kept, const GlyphSetKey &key)
{
    for (uint32_t i = 0; i < kept->seenCount; ++i) {
        if (!SameKey(kept->seen[i], key))
            continue;
        kept->seen[i] = kept->seen[--kept->seenCount];
        return true;
    }
    return false;
}

// A full list loses its keys in turn.
void Remember(KeptGlyphs *kept, const GlyphSetKey &key)
{
    if (kept->seenCount < SEEN_GLYPH_KEYS) {
        kept->seen[kept->seenCount++] = key;
        return;
    }
    kept->seen[kept->seenNext] = key;
    kept->seenNext = (kept->seenNext + 1) % SEEN_GLYPH_KEYS;
}

}  // namespace

void ResetGlyphMemo(GlyphMemo *memo, bool placing)
{
    memset(memo->byCode, 0, sizeof memo->byCode);
    memo->count = 0;
    memo->used = 0;
    memo->offsetsUsed = 0;
    memo->placing = placing;
}

GlyphMemo *KeptGlyphSet(KeptGlyphs *kept, const GlyphSetKey *key)
{
    for (int i = 0; i < KEPT_GLYPH_SETS; ++i) {
        if (kept->lastUse[i] && SameKey(kept->keys[i], *key)) {
            kept->lastUse[i] = ++kept->clock;
            return kept->sets[i];
        }
    }
    if (!TakeSeen(kept, *key)) {
        Remember(kept, *key);
        return nullptr;
    }
    // The slot unused longest (an empty one first) takes the new set.
    int slot = 0;
    for (int i = 1; i < KEPT_GLYPH_SETS; ++i)
        if (kept->lastUse[i] < kept->lastUse[slot])
            slot = i;
    if (!kept->sets[slot]) {
        kept->sets[slot] = static_cast<GlyphMemo *>(malloc(sizeof(GlyphMemo)));
        if (!kept->sets[slot])
            return nullptr;  // drawn as without the set
    }
    kept->keys[slot] = *key;
    kept->lastUse[slot] = ++kept->clock;
    ResetGlyphMemo(kept->sets[slot], key->placing != 0);
    return kept->sets[slot];
}
