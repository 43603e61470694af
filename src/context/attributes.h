/*
 * attributes.h - the internal calls behind the attribute and metric
 * exports: queries, and Replace* calls that set an attribute and give the
 * one it replaced. Each evaluates the active DC and gives the platform's
 * value unchanged, failed when the platform's value says so; with no
 * active DC the colour and mode calls make no call and give 0, a success.
 * On the context's own memory DC the colours and the mode are asked for
 * once per change: a value read, or set twice in a row, is known until
 * another is set.
 */
#ifndef CONTEXT_ATTRIBUTES_H
#define CONTEXT_ATTRIBUTES_H

#include "common/result.h"
#include "context/context.h"

/* *color is the platform's value, CLR_INVALID when failed. */
Result QueryBkColor(ZNV_Context *context, COLORREF *color);
Result ReplaceBkColor(ZNV_Context *context, COLORREF color, COLORREF *previous);
Result QueryTextColor(ZNV_Context *context, COLORREF *color);
Result ReplaceTextColor(ZNV_Context *context, COLORREF color, COLORREF *previous);

/* *mode is the platform's value, 0 when failed. */
Result QueryBkMode(ZNV_Context *context, int *mode);
Result ReplaceBkMode(ZNV_Context *context, int mode, int *previous);

/* ZNV_DrwText's three: the background colour, the mode and the text
 * colour set in that order; the last of their failures, else success. */
Result ReplaceDrawAttributes(ZNV_Context *context, COLORREF bkColor, int bkMode, COLORREF textColor);

/* Without an active DC these fail with the code as it stands. */
Result QueryCharWidth(const ZNV_Context *context, UINT code, INT *width);
Result QueryTextMetrics(const ZNV_Context *context, TEXTMETRICA *metrics);

#endif /* CONTEXT_ATTRIBUTES_H */
