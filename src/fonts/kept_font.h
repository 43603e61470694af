/*
 * kept_font.h - the font a context made last, kept while a call with the
 * same description could only make its twin.
 *
 * ZNV_CreateFont selects the saved object back into the memory DC, deletes
 * the context's font, matches the description against the catalog, creates
 * the font and selects it, storing what it displaced. From the state a
 * successful creation leaves, the same description gives the same matched
 * face name, a font of the same record and the same saved object: only the
 * handle of the library's own font would differ, and no host sees it. So
 * the call keeps the font while everything the creation reads stands:
 * the description's bytes, the catalog, the font set, the lower-casing of
 * the locale, the memory DC as the active DC and the saved object, a stock
 * object that no one can delete.
 */
#ifndef FONTS_KEPT_FONT_H
#define FONTS_KEPT_FONT_H

#include "znv.h"
#include "platform/platform.h"

struct FontEntry;

struct KeptFont {
    ZNV_FontDesc asked; /* the description as the call received it */
    ZNV_FontDesc given; /* ... and as the call left it */
    int32_t valid;
    HFONT font;           /* the context's font that call made */
    HDC dc;               /* the memory DC it was selected into */
    HGDIOBJ saved;        /* the saved object it left */
    uint64_t generation;  /* the font set's, read before the creation */
    const void *lowering; /* the locale's lower-casing, likewise */
    const struct FontEntry *fonts;
};

/* Whether two descriptions have the same bytes. */
bool SameFontDescription(const ZNV_FontDesc *a, const ZNV_FontDesc *b);

/* What the creation depends on, read before it starts. */
struct KeptFontStamp {
    uint64_t generation;
    const void *lowering;
};
struct KeptFontStamp ReadKeptFontStamp(void);

/* True when `description` is the one the kept font was made from and
 * everything else stands: `description` is then left as the creation left
 * it, and the font stays. */
int ReuseKeptFont(struct KeptFont *kept, HFONT current, HDC activeDC, HDC memDC, const struct FontEntry *fonts,
                  ZNV_FontDesc *description);

/* After a creation that selected `font` into `dc`, displacing `displaced`:
 * keeps it when it can be kept, else forgets any kept font. */
void KeepFont(struct KeptFont *kept, struct KeptFontStamp stamp, const ZNV_FontDesc *asked, const ZNV_FontDesc *given,
              HFONT font, HDC dc, HDC memDC, HGDIOBJ displaced, const struct FontEntry *fonts);

#endif /* FONTS_KEPT_FONT_H */
