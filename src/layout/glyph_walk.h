/*
 * glyph_walk.h - drawing a text request at a point on the context's bound
 * target.
 */
#ifndef LAYOUT_GLYPH_WALK_H
#define LAYOUT_GLYPH_WALK_H

#include "common/result.h"
#include "context/context.h"

/* Draws the request's text (a null request draws nothing) with the active
 * DC's font and the text colour, and steps the target's angle once. Fails
 * with the code the draw's platform calls leave in the order the draw
 * makes them, the measurement of the text counted first: the last glyph
 * call that failed, else the measurement's failure. */
Result DrawTextRequest(ZNV_Context *context, int32_t x, int32_t y, const ZNV_TextRequest *request);

#endif /* LAYOUT_GLYPH_WALK_H */
