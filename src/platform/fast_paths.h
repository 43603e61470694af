/*
 * fast_paths.h - the platform's optional fast paths, in one place for both
 * systems.
 *
 * Over our own platform library (Linux) a glyph's size query may lend the
 * bitmap, a large glyph may be fetched in parts, a run of SetPixel calls
 * finds its DC once, a draw's glyphs under a matrix it alone uses skip the
 * shared cache, the font set has a number that lets contexts share one
 * catalog, and a DC tells which font its glyphs come from, so that a
 * context may keep them from draw to draw: calls of znvgdi outside the
 * Windows API. Over the system's gdi32 (Windows) each falls back to the
 * plain Windows call or to nothing, and the constants below turn off the
 * walk's paths that the fallbacks cannot serve. Every function is inline,
 * so a draw calls the platform directly either way.
 */
#ifndef ZNV_PLATFORM_FAST_PATHS_H
#define ZNV_PLATFORM_FAST_PATHS_H

#include <stdint.h>

#include "platform/platform.h"
#ifndef _WIN32
#include <znvgdi_private.h>
#endif

#ifdef _WIN32

/* Whether GetGlyphBitmapPart can be asked: the walk's part and band paths
 * for large glyphs use it. */
constexpr bool kPlatformFetchesGlyphParts = false;

/* Whether a size query can lend the bitmap (GetGlyphBitmapLent). */
constexpr bool kPlatformLendsGlyphs = false;

/* Whether a fetched bitmap has every byte written. Wine leaves the fill
 * bytes of a strike glyph's rows unwritten, so the walk clears its buffer
 * first; our own platform writes every byte it returns. */
constexpr bool kPlatformWritesEveryGlyphByte = false;

/* Whether a measurement of one character below 0x100 that succeeded
 * succeeds again, and leaves nothing new, while the DC keeps its font and
 * the ANSI code page stands. Our platform keeps every width it measured and
 * measures a short text without allocating; gdi32 tells no such thing. */
constexpr bool kPlatformRemeasuresSurely = false;

/* GetGlyphOutlineA's GGO_BITMAP size query; never lends a bitmap. */
static inline DWORD GetGlyphBitmapLent(HDC hdc, UINT code, GLYPHMETRICS *metrics, const MAT2 *matrix, const BYTE **lent)
{
    *lent = nullptr;
    return GetGlyphOutlineA(hdc, code, GGO_BITMAP, metrics, 0, nullptr, matrix);
}

/* No bitmap is lent, so none has an ink list. */
static inline const uint8_t *LentGlyphInk(const BYTE *, int32_t)
{
    return nullptr;
}

/* Not available: fails as a glyph query does. */
static inline DWORD GetGlyphBitmapPart(HDC, UINT, GLYPHMETRICS *, const MAT2 *, RECT *, DWORD, void *)
{
    return GDI_ERROR;
}

/* The same two for a UTF-16 unit (GetGlyphOutlineW). */
static inline DWORD GetGlyphBitmapLentW(HDC hdc, UINT code, GLYPHMETRICS *metrics, const MAT2 *matrix,
                                        const BYTE **lent)
{
    *lent = nullptr;
    return GetGlyphOutlineW(hdc, code, GGO_BITMAP, metrics, 0, nullptr, matrix);
}

static inline DWORD GetGlyphBitmapPartW(HDC, UINT, GLYPHMETRICS *, const MAT2 *, RECT *, DWORD, void *)
{
    return GDI_ERROR;
}

/* The platform tells nothing of what a DC's glyph queries answer with, so
 * no draw keeps glyphs for the next. */
static inline bool ReadGlyphSource(HDC, uint64_t *, uint32_t *)
{
    return false;
}

/* The platform tells no font-set number. */
static inline uint64_t FontSetGeneration(void)
{
    return 0;
}

/* A run of SetPixel calls needs no bracket. */
static inline void BeginPixelRun(HDC) {}
static inline void EndPixelRun(void) {}

/* Nor does a draw's run of glyph queries. */
static inline void BeginGlyphDraw(void) {}
static inline void EndGlyphDraw(void) {}

#else

constexpr bool kPlatformFetchesGlyphParts = true;
constexpr bool kPlatformLendsGlyphs = true;
constexpr bool kPlatformWritesEveryGlyphByte = true;
constexpr bool kPlatformRemeasuresSurely = true;

/* The size query that lends the bitmap where the platform keeps the glyph
 * whole (znvgdi_GetGlyphBitmap). */
static inline DWORD GetGlyphBitmapLent(HDC hdc, UINT code, GLYPHMETRICS *metrics, const MAT2 *matrix, const BYTE **lent)
{
    return znvgdi_GetGlyphBitmap(hdc, code, metrics, matrix, lent);
}

/* The ink list that follows a lent bitmap of `size` bytes (null where the
 * glyph has none). */
static inline const uint8_t *LentGlyphInk(const BYTE *lent, int32_t size)
{
    return lent[size] ? lent + size : nullptr;
}

/* The part of a glyph's bitmap that can land (znvgdi_GetGlyphBitmapPart). */
static inline DWORD GetGlyphBitmapPart(HDC hdc, UINT code, GLYPHMETRICS *metrics, const MAT2 *matrix, RECT *window,
                                       DWORD size, void *buffer)
{
    return znvgdi_GetGlyphBitmapPart(hdc, code, metrics, matrix, window, size, buffer);
}

/* The same two for a UTF-16 unit, as GetGlyphOutlineW reads it. */
static inline DWORD GetGlyphBitmapLentW(HDC hdc, UINT code, GLYPHMETRICS *metrics, const MAT2 *matrix,
                                        const BYTE **lent)
{
    return znvgdi_GetGlyphBitmapW(hdc, code, metrics, matrix, lent);
}

static inline DWORD GetGlyphBitmapPartW(HDC hdc, UINT code, GLYPHMETRICS *metrics, const MAT2 *matrix, RECT *window,
                                        DWORD size, void *buffer)
{
    return znvgdi_GetGlyphBitmapPartW(hdc, code, metrics, matrix, window, size, buffer);
}

/* Which realised font and glyph cache generation the DC's glyph queries
 * answer from; false when they cannot answer (znvgdi_GetGlyphSource). */
static inline bool ReadGlyphSource(HDC hdc, uint64_t *font, uint32_t *generation)
{
    ZNVGDI_GlyphSource source;
    if (!znvgdi_GetGlyphSource(hdc, &source))
        return false;
    *font = source.font;
    *generation = source.generation;
    return true;
}

/* Which font set the enumeration reports, 0 when it cannot be told
 * (znvgdi_GetFontSetGeneration). */
static inline uint64_t FontSetGeneration(void)
{
    return znvgdi_GetFontSetGeneration();
}

/* One glyph row's SetPixel calls on one DC (znvgdi_BeginPixelRun). */
static inline void BeginPixelRun(HDC hdc)
{
    znvgdi_BeginPixelRun(hdc);
}

static inline void EndPixelRun(void)
{
    znvgdi_EndPixelRun();
}

/* One draw's glyph queries, so that glyphs under a matrix this draw alone
 * uses stay out of the shared cache (znvgdi_BeginGlyphDraw). */
static inline void BeginGlyphDraw(void)
{
    znvgdi_BeginGlyphDraw();
}

static inline void EndGlyphDraw(void)
{
    znvgdi_EndGlyphDraw();
}

#endif

#endif /* ZNV_PLATFORM_FAST_PATHS_H */
