/*
 * attributes.h - the internal calls behind the attribute and metric
 * exports: queries, and Replace* calls that set an attribute and return the
 * one it replaced. Each evaluates the active DC and returns the platform's
 * result unchanged; with no active DC it makes no call and returns 0. On
 * the context's own memory DC the colours and the mode are asked for once
 * per change: a value read, or set twice in a row, is known until another
 * is set.
 */
#ifndef CONTEXT_ATTRIBUTES_H
#define CONTEXT_ATTRIBUTES_H

#include "context/context.h"

COLORREF QueryBkColor(ZNV_Context *context);
COLORREF ReplaceBkColor(ZNV_Context *context, COLORREF color);
int QueryBkMode(ZNV_Context *context);
int ReplaceBkMode(ZNV_Context *context, int mode);
COLORREF QueryTextColor(ZNV_Context *context);
COLORREF ReplaceTextColor(ZNV_Context *context, COLORREF color);
BOOL QueryCharWidth(const ZNV_Context *context, UINT code, INT *width);
BOOL QueryTextMetrics(const ZNV_Context *context, TEXTMETRICA *metrics);

#endif /* CONTEXT_ATTRIBUTES_H */
