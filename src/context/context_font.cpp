// The context's current font from a loose description.
#include "context/context_font.h"
#include "fonts/create_font.h"

Result SetContextFont(ZNV_Context *context, ZNV_FontDesc *description, bool *selected)
{
    const HDC activeDC = ActiveDC(context);
    // A description seen before, first: its font stands, and so does all
    // the context knows of it.
    if (ReuseKeptFont(&context->kept, context->font, activeDC, context->memDC, context->fonts, description)) {
        *selected = true;
        return Success();
    }
    const FontSlot slot = {&context->font, activeDC, context->memDC, context->fonts, &context->kept, &context->matches};
    FontCreation creation;
    const Result result = CreateSelectedFont(slot, description, &creation);
    *selected = creation.selected;
    if (!creation.kept) {
        // A new font (or none): what the context knew of the old one goes.
        context->known.fontPrivate = creation.privateFont;
        context->known.fontRecordKnown = 0;
        context->known.emptyMeasured = 0;
    }
    return result;
}
