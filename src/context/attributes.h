/*
 * attributes.h - the internal calls behind the attribute and metric
 * exports: queries, and Replace* calls that set an attribute and return the
 * one it replaced. Each evaluates the active DC and returns the platform's
 * result unchanged; with no active DC it makes no call and returns 0.
 */
#ifndef CONTEXT_ATTRIBUTES_H
#define CONTEXT_ATTRIBUTES_H

#include "context/context.h"

COLORREF QueryBkColor(const ZNV_Context *context);
COLORREF ReplaceBkColor(const ZNV_Context *context, COLORREF color);
int QueryBkMode(const ZNV_Context *context);
int ReplaceBkMode(const ZNV_Context *context, int mode);
COLORREF QueryTextColor(const ZNV_Context *context);
COLORREF ReplaceTextColor(const ZNV_Context *context, COLORREF color);
BOOL QueryCharWidth(const ZNV_Context *context, UINT code, INT *width);
BOOL QueryTextMetrics(const ZNV_Context *context, TEXTMETRICA *metrics);

#endif /* CONTEXT_ATTRIBUTES_H */
