/*
 * znvgdi_private.h - calls of znvgdi that are not part of the Windows API,
 * for znv's own use on Linux: they keep the cost of a draw to what can
 * reach its target. Not for hosts.
 */
#ifndef ZNVGDI_PRIVATE_H
#define ZNVGDI_PRIVATE_H

#include <stdint.h>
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

/* GetGlyphOutlineA's GGO_BITMAP size query (size 0, no buffer) that also
 * lends the bitmap the fetch would copy, so that the caller need neither
 * fetch nor copy it.
 *
 * Result, metrics and last-error are those of the size query. When the
 * result is above 0 and the platform keeps the glyph whole, *bits points
 * at its bitmap of `result` bytes, as GetGlyphOutlineA would write it, and
 * the call leaves the platform as a size query and that fetch would; else
 * *bits is null and the caller fetches the bitmap as usual. The bitmap
 * stays valid until the calling thread's next glyph query.
 *
 * A lent bitmap is followed, from byte `result` on, by its ink list: a
 * byte 0 where the glyph has none (a glyph that a draw alone uses within
 * znvgdi_BeginGlyphDraw has none), else the row count R (the metrics'
 * gmBlackBoxY, 1 to 255), the count T of set bits (two bytes, low first),
 * R bytes with the set bits of each row (top row first), and T bytes with
 * each set bit's index in its row (0 being bit 7 of the row's first byte),
 * row by row, lowest first; then three counts (two bytes each, low
 * first) of stores of one, two and four 32-bit pixels, and those stores,
 * two bytes each: the row (0 the top) and the first bit covered. They
 * cover the same set bits, each at least once (a run of three is two
 * overlapping stores of two; a longer run's last store of four may
 * overlap the one before), and are there only where they halve the
 * stores of a glyph that draws share; else the three counts are 0. Rows
 * are the bitmap's rows of (gmBlackBoxX + 31) / 32 * 4 bytes; every set
 * bit of them, fill bits included, is listed. */
ZNVGDI_API DWORD WINAPI znvgdi_GetGlyphBitmap(HDC hdc, UINT code, LPGLYPHMETRICS metrics,
                                             const MAT2 *matrix, const BYTE **bits);

/* The two calls above for a UTF-16 unit, as GetGlyphOutlineW reads it. */
ZNVGDI_API DWORD WINAPI znvgdi_GetGlyphBitmapPartW(HDC hdc, UINT code, LPGLYPHMETRICS metrics,
                                                  const MAT2 *matrix, RECT *window, DWORD size,
                                                  LPVOID buffer);
ZNVGDI_API DWORD WINAPI znvgdi_GetGlyphBitmapW(HDC hdc, UINT code, LPGLYPHMETRICS metrics,
                                              const MAT2 *matrix, const BYTE **bits);

/* Which glyphs the bitmap queries on a DC answer with: the number of the
 * realised font of the DC's current font (never given to another in the
 * process) and the glyph cache's generation (it changes whenever the cache
 * is emptied). While both read the same, a GGO_BITMAP query on the DC for
 * the same code and matrix answers as it answered before (result, metrics,
 * bitmap, ink list), unless memory runs short. FALSE, and *source
 * untouched, when the DC or its font cannot answer queries. Leaves the
 * last error as it was. */
typedef struct {
    uint64_t font;
    uint32_t generation;
} ZNVGDI_GlyphSource;
ZNVGDI_API BOOL WINAPI znvgdi_GetGlyphSource(HDC hdc, ZNVGDI_GlyphSource *source);

/* Which font set the enumeration calls report: the number changes whenever
 * the platform's list of fonts is made again (a font file added or removed,
 * fontconfig read afresh), and is the same while the list stays. 0 when it
 * cannot be told (the list could not be made). */
ZNVGDI_API uint64_t WINAPI znvgdi_GetFontSetGeneration(void);

/* Brackets a run of SetPixel calls on one DC by the calling thread (one
 * glyph row): between the two, SetPixel on that DC finds its bitmap
 * without a handle lookup or a lock per pixel. The DC stays locked for
 * the run, so the thread makes no other call on it before the end. */
ZNVGDI_API void znvgdi_BeginPixelRun(HDC hdc);
ZNVGDI_API void znvgdi_EndPixelRun(void);

/* One draw's glyph queries on the calling thread. Between the two, glyphs
 * under a matrix that no earlier draw (of any thread) used since it was
 * last seen are made for this thread's own recent glyphs and kept out of
 * the shared cache, which they would only fill: text that turns by a new
 * angle every draw never asks for them again. Bitmaps, metrics and
 * results are those of any other query. */
ZNVGDI_API void znvgdi_BeginGlyphDraw(void);
ZNVGDI_API void znvgdi_EndGlyphDraw(void);

#ifdef __cplusplus
}
#endif

#endif /* ZNVGDI_PRIVATE_H */
