// The known matches (known_match.h).
#include <stdlib.h>
#include <string.h>

#include "fonts/face_text.h"
#include "fonts/font_choice.h"
#include "fonts/font_request.h"
#include "fonts/kept_font.h"
#include "fonts/known_match.h"

static_assert(sizeof(((KnownMatch *)nullptr)->given) == sizeof(((ZNV_FontDesc *)nullptr)->faceName),
              "a known match keeps the whole face name");

void MatchFace(KnownMatches **known, const FontEntry *fonts, const void *lowering, ZNV_FontDesc *description,
               char *face, size_t faceSize)
{
    const bool keeps = fonts && lowering;
    if (keeps && *known) {
        for (const KnownMatch &m : (*known)->match) {
            if (m.fonts == fonts && m.lowering == lowering && SameFontDescription(&m.asked, description)) {
                memcpy(description->faceName, m.given, sizeof m.given);
                CopyFaceText(face, m.chosen->faceName, faceSize - 1);
                return;
            }
        }
    }
    const ZNV_FontDesc asked = *description;
    MatchFontRequest(description, fonts);
    const FontEntry *chosen = ChosenFace(fonts, description->faceName);
    // With an empty catalog the platform is asked for the host's own face
    // text, which may fill the whole field without a NUL.
    if (!chosen) {
        CopyFaceText(face, description->faceName, sizeof description->faceName - 1);
        return;
    }
    CopyFaceText(face, chosen->faceName, faceSize - 1);
    if (!keeps)
        return;
    // Without room for the matches every creation matches, as before.
    if (!*known)
        *known = static_cast<KnownMatches *>(calloc(1, sizeof(KnownMatches)));
    if (!*known)
        return;
    KnownMatch &m = (*known)->match[(*known)->next];
    (*known)->next = ((*known)->next + 1) % KNOWN_MATCHES;
    m.asked = asked;
    memcpy(m.given, description->faceName, sizeof m.given);
    m.fonts = fonts;
    m.chosen = chosen;
    m.lowering = lowering;
}
