/*
 * context_font.h - the context's current font, made from a loose font
 * description and selected into the active DC.
 */
#ifndef CONTEXT_CONTEXT_FONT_H
#define CONTEXT_CONTEXT_FONT_H

#include "common/result.h"
#include "context/context.h"

/* Deletes the context's font, matches the description against the catalog
 * (rewriting its faceName), makes the font and selects it into the active
 * DC: *selected false when it was made but not selected (no active DC, or
 * the selection failed). Fails when the font cannot be made, with the code
 * the platform left. */
Result SetContextFont(ZNV_Context *context, ZNV_FontDesc *description, bool *selected);

#endif /* CONTEXT_CONTEXT_FONT_H */
