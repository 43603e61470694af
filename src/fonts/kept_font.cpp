// The kept font's checks (kept_font.h).
#include <stddef.h>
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

namespace {

// The description's bytes in words: compared and copied in a few loads
// and stores (a call to memcmp, or a string move, costs more than the
// rest of the check).
const size_t DESC_WORDS = sizeof(ZNV_FontDesc) / sizeof(uint64_t);
const size_t FACE_WORDS = sizeof(((ZNV_FontDesc *)nullptr)->faceName) / sizeof(uint64_t);
static_assert(sizeof(ZNV_FontDesc) % sizeof(uint64_t) == 0, "a description is whole words");
static_assert(offsetof(ZNV_FontDesc, faceName) % sizeof(uint64_t) == 0, "the face name starts a word");
static_assert(sizeof(((ZNV_FontDesc *)nullptr)->faceName) % sizeof(uint64_t) == 0, "the face name is whole words");

void CopyFaceName(char *to, const char *from)
{
#pragma GCC unroll 16
    for (size_t i = 0; i < FACE_WORDS; ++i) {
        uint64_t word;
        memcpy(&word, from + i * sizeof word, sizeof word);
        memcpy(to + i * sizeof word, &word, sizeof word);
    }
}

}  // namespace

bool SameFontDescription(const ZNV_FontDesc *a, const ZNV_FontDesc *b)
{
    const char *pa = reinterpret_cast<const char *>(a);
    const char *pb = reinterpret_cast<const char *>(b);
    uint64_t differ = 0;
#pragma GCC unroll 16
    for (size_t i = 0; i < DESC_WORDS; ++i) {
        uint64_t wa, wb;
        memcpy(&wa, pa + i * sizeof wa, sizeof wa);
        memcpy(&wb, pb + i * sizeof wb, sizeof wb);
        differ |= wa ^ wb;
    }
    return differ == 0;
}

int ReuseKeptFont(KeptFont *kept, HFONT current, HDC activeDC, HDC memDC, const FontEntry *fonts,
                  ZNV_FontDesc *description)
{
    if (!kept->valid || kept->font != current || kept->dc != memDC || activeDC != memDC || kept->fonts != fonts)
        return 0;
    if (!SameFontDescription(&kept->asked, description))
        return 0;
    if (LoadSavedObject() != kept->saved || LowerCaseStamp() != kept->lowering ||
        FontSetGeneration() != kept->generation)
        return 0;
    CopyFaceName(description->faceName, kept->given.faceName);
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
