/*
 * text_extent.h - multi-line measurement in the active DC's font.
 */
#ifndef LAYOUT_TEXT_EXTENT_H
#define LAYOUT_TEXT_EXTENT_H

#include "context/context.h"

/* TRUE when every line measured; `extent` is written only then. Lines are
 * measured over all their bytes. A null `string` or `extent` fails with
 * ERROR_INVALID_PARAMETER as the last error. */
BOOL MeasureTextExtent(const ZNV_Context *context, const char *string, SIZE *extent);

#endif /* LAYOUT_TEXT_EXTENT_H */
