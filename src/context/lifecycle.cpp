// A context's making, target binding and release.
#include <stdlib.h>
#include <string.h>

#include "context/lifecycle.h"
#include "fonts/catalog.h"

Result CreateContext(ZNV_Context **made)
{
    *made = nullptr;
    ZNV_Context *context = static_cast<ZNV_Context *>(calloc(1, sizeof(ZNV_Context)));
    if (!context)
        return FailureAsLeft();
    // Zeroed, so that every later read of the scratch records is defined.
    context->logFont = static_cast<LOGFONTA *>(calloc(1, sizeof(LOGFONTA)));
    context->glyphMetrics = static_cast<GLYPHMETRICS *>(calloc(1, sizeof(GLYPHMETRICS)));
    if (!context->logFont || !context->glyphMetrics) {
        free(context->logFont);
        free(context->glyphMetrics);
        free(context);
        return FailureAsLeft();
    }
    bool cutByMemory = false;
    context->fonts = BuildCatalog(&context->sharedFonts, &cutByMemory);
    if (cutByMemory) {
        free(context->logFont);
        free(context->glyphMetrics);
        free(context);
        return Failure(ERROR_NOT_ENOUGH_MEMORY);
    }
    *made = context;
    return Success();
}

Result BindTarget(ZNV_Context *context, ZNV_DeviceTarget *device, ZNV_BitmapTarget *bitmap)
{
    // A new memory DC holds none of the context's font, and none of the
    // attributes the old one had.
    context->kept.valid = 0;
    memset(&context->known, 0, sizeof context->known);
    if (bitmap) {
        context->bitmap = bitmap;
        if (context->memDC)
            DeleteDC(context->memDC);
        context->memDC = CreateCompatibleDC(nullptr);
        context->device = nullptr;
        return Success();
    }
    if (!device)
        return FailureAsLeft();
    // An existing memory DC stays and remains the active DC.
    context->device = device;
    context->bitmap = nullptr;
    return Success();
}

void DestroyContext(ZNV_Context *context)
{
    if (context->memDC)
        DeleteDC(context->memDC);
    if (context->font)
        DeleteObject(context->font);
    DropCatalog(context->fonts, context->sharedFonts);
    free(context->logFont);
    free(context->glyphMetrics);
    free(context);
}
