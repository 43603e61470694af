/*
 * font_choice.h - the face given to CreateFontA, and the process-wide
 * object that the last font selection displaced.
 */
#ifndef ZNV_FONT_CHOICE_H
#define ZNV_FONT_CHOICE_H

#include "fonts/catalogue.h"

/* Exact face (1), else "Arial" or the first entry (0); -1 with an empty
 * catalogue, when the buffer is not written. */
int ChooseFace(const ZNV_Context *context, const char *faceText, char *buffer,
               int bufferSize);

/* The saved object: one slot for the whole process. */
HGDIOBJ LoadSavedObject(void);
void StoreSavedObject(HGDIOBJ object);

#endif /* ZNV_FONT_CHOICE_H */
