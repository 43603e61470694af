// The face handed to CreateFontA.
#include <string.h>

#include "fonts/face_text.h"
#include "fonts/font_choice.h"

int ChooseFace(const FontEntry *first, const char *faceText, char *buffer, int bufferSize)
{
    if (!first)
        return -1;

    const FontEntry *chosen = nullptr;
    int result = 0;
    for (const FontEntry *entry = first; entry; entry = entry->next) {
        // The first byte tells most names apart without a call.
        if (entry->faceName[0] == faceText[0] && strcmp(entry->faceName, faceText) == 0) {
            chosen = entry;
            result = 1;
            break;
        }
    }
    for (const FontEntry *entry = first; !chosen && entry; entry = entry->next) {
        if (entry->faceName[0] == 'A' && strcmp(entry->faceName, "Arial") == 0)
            chosen = entry;
    }
    if (!chosen)
        chosen = first;

    if (bufferSize > 0)
        CopyFaceText(buffer, chosen->faceName, static_cast<size_t>(bufferSize - 1));
    return result;
}
