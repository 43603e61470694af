// The kept font's checks (kept_font.h).
#include <string.h>

#include "fonts/lower_case_stamp.h"
#include "platform/fast_paths.h"
#include "fonts/kept_font.h"
#include "fonts/saved_object.h"

KeptFontStamp ReadKeptFontStamp(void)
{
    KeptFontStamp stamp;
    stamp.generation = FontSetGeneration();
    stamp.lowering = LowerCaseStamp();
    return stamp;
}

int ReuseKeptFont(KeptFont *kept, HFONT current, HDC activeDC, HDC memDC, const FontEntry *fonts,
                  ZNV_FontDesc *description)
{
    if (!kept->valid || kept->font != current || kept->dc != memDC || activeDC != memDC || kept->fonts != fonts)
        return 0;
    if (memcmp(&kept->asked, description, sizeof *description) != 0)
        return 0;
    if (LoadSavedObject() != kept->saved || LowerCaseStamp() != kept->lowering ||
        FontSetGeneration() != kept->generation)
        return 0;
    memcpy(description->faceName, kept->given.faceName, sizeof description->faceName);
    return 1;
}

void KeepFont(KeptFont *kept, KeptFontStamp stamp, const ZNV_FontDesc *asked, const ZNV_FontDesc *given, HFONT font,
              HDC dc, HDC memDC, HGDIOBJ displaced, const FontEntry *fonts)
{
    kept->valid = 0;
    // Only a stock object as the saved one: any other could be deleted
    // before the next call, which would then restore nothing.
    if (!font || !dc || dc != memDC || !displaced || stamp.generation == 0 || !stamp.lowering ||
        displaced != GetStockObject(SYSTEM_FONT))
        return;
    kept->asked = *asked;
    kept->given = *given;
    kept->font = font;
    kept->dc = dc;
    kept->saved = displaced;
    kept->generation = stamp.generation;
    kept->lowering = stamp.lowering;
    kept->fonts = fonts;
    kept->valid = 1;
}
