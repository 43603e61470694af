/*
 * znvgdi_testing.h - hooks by which tests steer znvgdi. Not for hosts.
 */
#ifndef ZNVGDI_TESTING_H
#define ZNVGDI_TESTING_H

#include <znvgdi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Makes GetVersion return `version` on every thread until cleared; a value
 * with bit 31 set reports the 9x family. */
ZNVGDI_API void znvgdi_SetVersionOverride(DWORD version);
ZNVGDI_API void znvgdi_ClearVersionOverride(void);

/* Makes `codePage` the process's ANSI code page from now on, as though it
 * had been decided so at first use (benchmarks compare code pages in one
 * run). Fonts and glyphs made before keep what they were made with. */
ZNVGDI_API void znvgdi_SetAnsiCodePage(UINT codePage);

/* Forgets the installed-font list and every cached glyph, so that the next
 * font call reads fontconfig (and FONTCONFIG_FILE) afresh. Fonts created
 * before stay usable. For fuzzing damaged font files. */
ZNVGDI_API void znvgdi_ReloadFonts(void);

/* Lets go of everything the font engine keeps between calls for speed:
 * every cached glyph, the recently released fonts it keeps (and so their
 * faces, outlines and files), and the calling thread's recent glyphs.
 * What live fonts use stays. After an input that leaves no font behind,
 * the memory it made the engine take is given back, so that a fuzzer's
 * per-input leak check sees as many frees as allocations. */
ZNVGDI_API void znvgdi_DropFontCaches(void);

/* What the shared glyph bitmap cache holds and has done since the process
 * began (or since the last capacity change, for bytes and glyphs). */
typedef struct {
    size_t bytes;         /* held, counting a fixed overhead per glyph */
    size_t capacity;      /* the bound */
    size_t glyphs;        /* glyphs held */
    uint64_t hits;        /* lookups served from the cache */
    uint64_t misses;      /* lookups that were not */
    uint64_t rasterised;  /* glyph bitmaps made */
    uint64_t evicted;     /* glyphs dropped to stay within the bound */
} ZNVGDI_GlyphCacheStats;
ZNVGDI_API void znvgdi_GetGlyphCacheStats(ZNVGDI_GlyphCacheStats *stats);

/* Sets the bound of the glyph cache in bytes (0: the default of 4 MiB)
 * and empties it. */
ZNVGDI_API void znvgdi_SetGlyphCacheCapacity(size_t bytes);

/* Font files held by open faces: the budget beyond which the files of
 * fonts no font object uses are let go (0: the default of 32 MiB), and
 * the bytes held now, each file counted once. */
ZNVGDI_API void znvgdi_SetFontFileBudget(size_t bytes);
ZNVGDI_API size_t znvgdi_GetOpenFontFileBytes(void);

#ifdef __cplusplus
}
#endif

#endif /* ZNVGDI_TESTING_H */
