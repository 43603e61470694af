// The face handed to CreateFontA, and the process-wide saved object.
#include <atomic>
#include <string.h>

#include "fonts/font_choice.h"

namespace {

// One slot for the whole process; atomic so that concurrent creations
// race on its value only, never on memory.
std::atomic<HGDIOBJ> gSavedObject{nullptr};

}  // namespace

int ChooseFace(const ZNV_Context *context, const char *faceText, char *buffer, int bufferSize)
{
    const FontEntry *first = context->fonts;
    if (!first)
        return -1;

    const FontEntry *chosen = nullptr;
    int result = 0;
    for (const FontEntry *entry = first; entry; entry = entry->next) {
        if (strcmp(entry->faceName, faceText) == 0) {
            chosen = entry;
            result = 1;
            break;
        }
    }
    for (const FontEntry *entry = first; !chosen && entry; entry = entry->next) {
        if (strcmp(entry->faceName, "Arial") == 0)
            chosen = entry;
    }
    if (!chosen)
        chosen = first;

    if (bufferSize > 0) {
        size_t length = strlen(chosen->faceName);
        if (length > static_cast<size_t>(bufferSize - 1))
            length = static_cast<size_t>(bufferSize - 1);
        memcpy(buffer, chosen->faceName, length);
        buffer[length] = '\0';
    }
    return result;
}

HGDIOBJ LoadSavedObject(void)
{
    return gSavedObject.load();
}

void StoreSavedObject(HGDIOBJ object)
{
    gSavedObject.store(object);
}
