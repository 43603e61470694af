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

// The failure's last-error code. A platform that fails without setting one
// (wine does, when its handle table is full) leaves 0, or any stale code;
// those that would read as success (0), as "created, not selected" (1) or
// as a null argument (-1) become ERROR_CAN_NOT_COMPLETE.
int32_t FailureCode(DWORD error)
{
    int32_t code = static_cast<int32_t>(error);
    if (code == 0 || code == 1 || code == -1)
        return ERROR_CAN_NOT_COMPLETE;
    return code;
}

}  // namespace

int32_t SetContextFont(ZNV_Context *context, ZNV_FontDesc *description)
{
    HDC dc = ActiveDC(context);
    if (ReuseKeptFont(&context->kept, context->font, dc, context->memDC, context->fonts, description))
        return 0;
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
    if (!context->font)
        return FailureCode(GetLastError());

    HGDIOBJ displaced = dc ? SelectObject(dc, context->font) : nullptr;
    StoreSavedObject(displaced);
    context->known.fontPrivate = dc && dc == context->memDC && displaced;
    KeepFont(&context->kept, stamp, &asked, description, context->font, dc, context->memDC, displaced, context->fonts);
    return displaced ? 0 : 1;
}
