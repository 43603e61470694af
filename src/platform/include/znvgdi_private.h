/*
 * znvgdi_private.h - calls of znvgdi that are not part of the Windows API,
 * for znv's own use on Linux: they keep the cost of a draw to what can
 * reach its target. Not for hosts.
 */
#ifndef ZNVGDI_PRIVATE_H
#define ZNVGDI_PRIVATE_H

#include <znvgdi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* GetGlyphOutlineA with GGO_BITMAP for a part of the glyph only.
 *
 * `window` names, in pixels of the whole bitmap (row 0 its top row,
 * right and bottom exclusive), the part the caller can use. The call
 * widens it to what it returns, writes that back into `window` and
 * returns the byte count of that part: rows window->top to bottom - 1,
 * each (right - left) / 8 bytes, with left and right multiples of 32.
 * Every pixel inside the asked part is as GetGlyphOutlineA's whole
 * bitmap has it, every pixel outside it is clear. With `size` 0 or no
 * buffer the call fills `metrics` and `window` and returns the byte
 * count; 0 means nothing to draw. The call that fetches asks for the same
 * part as the one that sized it. GDI_ERROR as GetGlyphOutlineA gives it,
 * and when `size` is too small. Only the returned part is rasterised. */
ZNVGDI_API DWORD WINAPI znvgdi_GetGlyphBitmapPart(HDC hdc, UINT code, LPGLYPHMETRICS metrics,
                                                 const MAT2 *matrix, RECT *window, DWORD size,
                                                 LPVOID buffer);

/* Brackets a run of SetPixel calls on one DC by the calling thread (one
 * glyph row): between the two, SetPixel on that DC finds its bitmap
 * without a handle lookup or a lock per pixel. The DC stays locked for
 * the run, so the thread makes no other call on it before the end. */
ZNVGDI_API void znvgdi_BeginPixelRun(HDC hdc);
ZNVGDI_API void znvgdi_EndPixelRun(void);

#ifdef __cplusplus
}
#endif

#endif /* ZNVGDI_PRIVATE_H */
