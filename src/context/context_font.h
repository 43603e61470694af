/*
 * context_font.h - the context's current font, made from a loose font
 * description and selected into the active DC.
 */
#ifndef CONTEXT_CONTEXT_FONT_H
#define CONTEXT_CONTEXT_FONT_H

#include "context/context.h"

/* Deletes the context's font, matches the description against the catalog
 * (rewriting its faceName), makes the font and selects it into the active
 * DC: 0 when selected, 1 when made but not selected (no active DC, or the
 * selection failed), else the failure's last-error code. */
int32_t SetContextFont(ZNV_Context *context, ZNV_FontDesc *description);

#endif /* CONTEXT_CONTEXT_FONT_H */
