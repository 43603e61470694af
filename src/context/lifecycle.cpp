// A context's making, target binding and release.
#include <stdlib.h>
#include <string.h>

#include "context/lifecycle.h"
#include "fonts/catalog.h"

namespace {

// A cleared block. glibc's calloc passes by the thread's cache of freed
// blocks and searches the heap's lists, so that a context made after others
// were released would pay for however the heap lies; malloc takes from
// that cache. (The empty asm keeps the compiler from making the pair a
// calloc again.)
void *Cleared(size_t size)
{
    void *block = malloc(size);
    __asm__("" : "+r"(block));
    if (block)
        memset(block, 0, size);
    return block;
}

}  // namespace

Result CreateContext(ZNV_Context **made)
{
    *made = nullptr;
    ZNV_Context *context = static_cast<ZNV_Context *>(Cleared(sizeof(ZNV_Context)));
    if (!context)
        return FailureAsLeft();
    // Zeroed, so that every later read of the scratch records is defined.
    context->logFont = static_cast<LOGFONTA *>(Cleared(sizeof(LOGFONTA)));
    context->glyphMetrics = static_cast<GLYPHMETRICS *>(Cleared(sizeof(GLYPHMETRICS)));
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
    if (context->keptGlyphs) {
        for (int i = 0; i < KEPT_GLYPH_SETS; ++i)
            free(context->keptGlyphs->sets[i]);
        free(context->keptGlyphs);
    }
    free(context->matches);
    free(context->logFont);
    free(context->glyphMetrics);
    free(context);
}
