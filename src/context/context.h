/*
 * context.h - the rendering context and the active DC rule.
 */
#ifndef CONTEXT_CONTEXT_H
#define CONTEXT_CONTEXT_H

#include "znv.h"
#include "platform/platform.h"
#include "fonts/kept_font.h"
#include "context/kept_glyphs.h"

struct FontEntry;
struct SharedCatalog;
struct KnownMatches;

/* One attribute of the context's own memory DC as the library's own calls
 * left it. No one else reaches that DC, so what its last calls saw holds
 * until a new one is bound. */
struct KnownAttribute {
    uint8_t set;   /* `setTo` is the last value set, and the set succeeded */
    uint8_t known; /* `value` is what the DC reads now */
    uint32_t setTo;
    uint32_t value;
};

/* What the context knows of its memory DC and its font without asking. */
struct KnownState {
    struct KnownAttribute textColor, bkColor, bkMode;
    uint8_t fontPrivate;     /* `font` went only into the memory DC: no host holds it */
    uint8_t fontRecordKnown; /* logFont holds its record (it never changes) */
    uint8_t emptyMeasured;   /* the empty text measured in `font` on the memory DC, under emptyCodePage */
    uint8_t rotationKnown;   /* rotationMatrix is the matrix of rotationAngle */
    UINT emptyCodePage;
    double rotationAngle;
    MAT2 rotationMatrix;
};

/* Library-owned; the host holds only a pointer. */
struct ZNV_Context {
    HFONT font;                        /* current font, or null */
    LOGFONTA *logFont;                 /* scratch: the font's LOGFONTA, filled per draw */
    GLYPHMETRICS *glyphMetrics;        /* scratch: filled by every glyph query */
    ZNV_DeviceTarget *device;          /* borrowed, or null */
    ZNV_BitmapTarget *bitmap;          /* borrowed, or null */
    HDC memDC;                         /* made when a frame buffer is bound */
    struct FontEntry *fonts;           /* installed-font catalog */
    struct SharedCatalog *sharedFonts; /* holds `fonts` when set, else the context does */
    struct KeptFont kept;              /* what made `font`, while it can be kept */
    struct KnownMatches *matches;      /* the last few matches, made on first use; or null */
    struct KnownState known;           /* read once per change, not per call */
    struct KeptGlyphs *keptGlyphs;     /* glyphs kept between draws, made on first use; or null */
};

/* memDC if set, else the device target's hdc, else null; never cached.
 * Inline: every call asks it several times. */
static inline HDC ActiveDC(const ZNV_Context *context)
{
    if (context->memDC)
        return context->memDC;
    if (context->device && context->device->hdc)
        return context->device->hdc;
    return nullptr;
}

/* The bound target's angle and orientation: the frame buffer's when one is
 * bound, else the device target's; 0.0 and 0 with none. */
static inline double BoundAngle(const ZNV_Context *context)
{
    if (context->bitmap)
        return context->bitmap->angle;
    if (context->device)
        return context->device->angle;
    return 0.0;
}

static inline int32_t BoundOrientation(const ZNV_Context *context)
{
    if (context->bitmap)
        return context->bitmap->orientation;
    if (context->device)
        return context->device->orientation;
    return 0;
}

#endif /* CONTEXT_CONTEXT_H */
