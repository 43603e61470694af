/*
 * text_extent.h - multi-line measurement in the active DC's font.
 */
#ifndef LAYOUT_TEXT_EXTENT_H
#define LAYOUT_TEXT_EXTENT_H

#include "common/result.h"
#include "context/context.h"

/* Succeeds when every line measured; `extent` is written only then. Lines
 * are measured over all their bytes; the first line that fails ends the
 * measurement with the platform's code. A null `string` or `extent` fails
 * with ERROR_INVALID_PARAMETER. */
Result MeasureTextExtent(const ZNV_Context *context, const char *string, SIZE *extent);

/* MeasureTextExtent's result for the empty text, which a draw of no
 * characters leaves. On the context's own memory DC, in the font only it
 * holds, a success stands while neither changes nor the ANSI code page
 * (`codePage`), where the platform remeasures surely: it is then not asked
 * again. */
Result MeasureEmptyText(ZNV_Context *context, UINT codePage);

#endif /* LAYOUT_TEXT_EXTENT_H */
