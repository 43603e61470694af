// The context's current font from a loose description.
#include "context/context_font.h"
#include "fonts/catalog.h"
#include "fonts/face_text.h"
#include "fonts/font_choice.h"
#include "fonts/font_request.h"
#include "fonts/kept_font.h"
#include "fonts/saved_object.h"

namespace {

enum { FACE_BUFFER = 128 };

}  // namespace

Result SetContextFont(ZNV_Context *context, ZNV_FontDesc *description, bool *selected)
{
    HDC dc = ActiveDC(context);
    *selected = true;
    if (ReuseKeptFont(&context->kept, context->font, dc, context->memDC, context->fonts, description))
        return Success();
    const KeptFontStamp stamp = ReadKeptFontStamp();
    const ZNV_FontDesc asked = *description;
    context->kept.valid = 0;
    context->known.fontPrivate = 0;
    context->known.fontRecordKnown = 0;

    // The memory DC gets back what the last selection displaced before
    // its font is deleted.
    if (context->font) {
        SelectObject(context->memDC, LoadSavedObject());
        DeleteObject(context->font);
    }

    MatchFontRequest(description, context->fonts);
    char face[FACE_BUFFER];
    // With an empty catalog the platform is asked for the host's own face
    // text, which may fill the whole field without a NUL.
    if (ChooseFace(context->fonts, description->faceName, face, sizeof face) < 0)
        CopyFaceText(face, description->faceName, sizeof description->faceName - 1);

    context->font = CreateFontA(description->height, description->width, description->escapement,
                                description->orientation, description->weight, static_cast<DWORD>(description->italic),
                                static_cast<DWORD>(description->underline), static_cast<DWORD>(description->strikeOut),
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, face);
    if (!context->font) {
        *selected = false;
        return FailureAsLeft();
    }

    HGDIOBJ displaced = dc ? SelectObject(dc, context->font) : nullptr;
    StoreSavedObject(displaced);
    context->known.fontPrivate = dc && dc == context->memDC && displaced;
    KeepFont(&context->kept, stamp, &asked, description, context->font, dc, context->memDC, displaced, context->fonts);
    *selected = displaced != nullptr;
    return Success();
}
