// The face handed to CreateFontA.
#include <string.h>

#include "fonts/face_text.h"
#include "fonts/font_choice.h"

const FontEntry *ChosenFace(const FontEntry *first, const char *faceText)
{
    if (!first)
        return nullptr;
    for (const FontEntry *entry = first; entry; entry = entry->next) {
        // The first byte tells most names apart without a call.
        if (entry->faceName[0] == faceText[0] && strcmp(entry->faceName, faceText) == 0)
            return entry;
    }
    // Runs only after the whole list lacks an exact match, so a later exact name still beats an
    // earlier "Arial".
    for (const FontEntry *entry = first; entry; entry = entry->next) {
        if (entry->faceName[0] == 'A' && strcmp(entry->faceName, "Arial") == 0)
            return entry;
    }
    return first;
}

int ChooseFace(const FontEntry *first, const char *faceText, char *buffer, int bufferSize)
{
    const FontEntry *chosen = ChosenFace(first, faceText);
    if (!chosen)
        return -1;
    // A size of 0 would make the limit -1, a huge size_t.
    if (bufferSize > 0)
        CopyFaceText(buffer, chosen->faceName, static_cast<size_t>(bufferSize - 1));
    // Compares the full catalog name, not the buffer, so an exact match cut short by a small
    // buffer still returns 1.
    return strcmp(chosen->faceName, faceText) == 0 ? 1 : 0;
}
