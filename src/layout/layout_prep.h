/*
 * layout_prep.h - the walked string for each text direction, and the pen
 * moves of the reversed directions at the four exact angles.
 */
#ifndef LAYOUT_LAYOUT_PREP_H
#define LAYOUT_LAYOUT_PREP_H

#include "common/result.h"
#include "context/context.h"

/* `length` is the byte count of textCopy before its NUL (0 or more);
 * `layout` has room for 3 * length + 1 bytes, 5 * length + 1 with `utf8`.
 * With `utf8` (UTF-8 as the ANSI code page) the directions reorder and
 * count characters, the layout holds each ill-formed stretch as U+FFFD and
 * textCopy is left as it is; otherwise they work on bytes and directions 1
 * and 3 reverse textCopy in place. An unknown direction leaves
 * `layout` holding the empty string; a failed measurement leaves `extent`
 * at 0 by 0, so the pen does not move. The text is measured only where a
 * pen move reads the extent or no active DC makes the measurement fail:
 * true then, with *measurement its result; false when it was not, so that
 * the caller finds the error the measurement would have left. */
bool PrepareLayout(ZNV_Context *context, SIZE *extent, int32_t length, int32_t direction, bool utf8, char *textCopy,
                   char *layout, int32_t *penX, int32_t *penY, Result *measurement);

#endif /* LAYOUT_LAYOUT_PREP_H */
