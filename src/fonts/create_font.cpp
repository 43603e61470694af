// A font from a loose description, selected into the active DC.
#include "fonts/create_font.h"
#include "fonts/catalog.h"
#include "fonts/face_text.h"
#include "fonts/font_choice.h"
#include "fonts/font_request.h"
#include "fonts/saved_object.h"

namespace {

enum { FACE_BUFFER = 128 };

}  // namespace

Result CreateSelectedFont(FontSlot slot, ZNV_FontDesc *description, FontCreation *creation)
{
    *creation = FontCreation{true, false, false};
    if (ReuseKeptFont(slot.kept, *slot.font, slot.activeDC, slot.memDC, slot.fonts, description)) {
        creation->kept = true;
        return Success();
    }
    // Read before matching and creation, so a font set or locale that changes midway leaves the
    // kept font with an outdated stamp, and the next call makes the font anew.
    const KeptFontStamp stamp = ReadKeptFontStamp();
    // Matching may rewrite faceName in the caller's description, so this copy holds the bytes that
    // the next call's description is compared with.
    const ZNV_FontDesc asked = *description;
    // Cleared before the old font is deleted, so a failed creation leaves no record that names a
    // deleted handle.
    slot.kept->valid = 0;

    // The memory DC gets back what the last selection displaced before
    // its font is deleted.
    if (*slot.font) {
        SelectObject(slot.memDC, LoadSavedObject());
        DeleteObject(*slot.font);
    }

    char face[FACE_BUFFER];
    MatchFace(slot.matches, slot.fonts, stamp.lowering, description, face, sizeof face);

    *slot.font = CreateFontA(description->height, description->width, description->escapement, description->orientation,
                             description->weight, static_cast<DWORD>(description->italic),
                             static_cast<DWORD>(description->underline), static_cast<DWORD>(description->strikeOut),
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, face);
    if (!*slot.font) {
        creation->selected = false;
        return FailureAsLeft();
    }

    HDC dc = slot.activeDC;
    // Without an active DC nothing is displaced: null is stored as the saved object, and the call
    // still succeeds, with `selected` false.
    HGDIOBJ displaced = dc ? SelectObject(dc, *slot.font) : nullptr;
    StoreSavedObject(displaced);
    creation->privateFont = dc && dc == slot.memDC && displaced;
    KeepFont(slot.kept, stamp, &asked, description, *slot.font, dc, slot.memDC, displaced, slot.fonts);
    creation->selected = displaced != nullptr;
    return Success();
}
