/*
 * attributes.h - the internal calls behind the attribute and metric
 * exports: queries, and Replace* calls that set an attribute and give the
 * one it replaced. Each evaluates the active DC and gives the platform's
 * value unchanged, failed when the platform's value says so; with no
 * active DC the colour and mode calls make no call and give 0, a success.
 */
#ifndef CONTEXT_ATTRIBUTES_H
#define CONTEXT_ATTRIBUTES_H

#include "common/result.h"
#include "context/context.h"

/* *color is the platform's value, CLR_INVALID when failed. */
Result QueryBkColor(const ZNV_Context *context, COLORREF *color);
Result ReplaceBkColor(const ZNV_Context *context, COLORREF color, COLORREF *previous);
Result QueryTextColor(const ZNV_Context *context, COLORREF *color);
Result ReplaceTextColor(const ZNV_Context *context, COLORREF color, COLORREF *previous);

/* *mode is the platform's value, 0 when failed. */
Result QueryBkMode(const ZNV_Context *context, int *mode);
Result ReplaceBkMode(const ZNV_Context *context, int mode, int *previous);

/* Without an active DC these fail with the code as it stands. */
Result QueryCharWidth(const ZNV_Context *context, UINT code, INT *width);
Result QueryTextMetrics(const ZNV_Context *context, TEXTMETRICA *metrics);

#endif /* CONTEXT_ATTRIBUTES_H */
