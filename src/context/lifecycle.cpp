// ZNV_Initialize, ZNV_SetDevice and ZNV_Release.
#include <stdlib.h>

#include "context/context.h"
#include "fonts/catalog.h"

extern "C" ZNV_Context *ZNV_Initialize(void)
{
    ZNV_Context *context = static_cast<ZNV_Context *>(calloc(1, sizeof(ZNV_Context)));
    if (!context)
        return nullptr;
    // Zeroed, so that every later read of the scratch records is defined.
    context->logFont = static_cast<LOGFONTA *>(calloc(1, sizeof(LOGFONTA)));
    context->glyphMetrics = static_cast<GLYPHMETRICS *>(calloc(1, sizeof(GLYPHMETRICS)));
    if (!context->logFont || !context->glyphMetrics) {
        free(context->logFont);
        free(context->glyphMetrics);
        free(context);
        return nullptr;
    }
    BuildCatalog(context);
    return context;
}

extern "C" uint8_t ZNV_SetDevice(ZNV_Context *context, ZNV_DeviceTarget *device, uint32_t, ZNV_BitmapTarget *bitmap,
                                 uint32_t)
{
    if (!context)
        return 1;
    if (bitmap) {
        context->bitmap = bitmap;
        if (context->memDC)
            DeleteDC(context->memDC);
        context->memDC = CreateCompatibleDC(nullptr);
        context->device = nullptr;
        return 0;
    }
    if (!device)
        return 1;
    // An existing memory DC stays and remains the active DC.
    context->device = device;
    context->bitmap = nullptr;
    return 0;
}

extern "C" uint8_t ZNV_Release(ZNV_Context *context)
{
    if (!context)
        return 1;
    if (context->memDC)
        DeleteDC(context->memDC);
    if (context->font)
        DeleteObject(context->font);
    DropCatalog(context);
    free(context->logFont);
    free(context->glyphMetrics);
    free(context);
    return 0;
}
