/*
 * font_choice.h - the face given to CreateFontA.
 */
#ifndef FONTS_FONT_CHOICE_H
#define FONTS_FONT_CHOICE_H

#include "fonts/catalog.h"

/* Exact face (1), else "Arial" or the first entry (0); -1 with an empty
 * catalog (`first` null), when the buffer is not written. */
int ChooseFace(const struct FontEntry *first, const char *faceText, char *buffer, int bufferSize);

/* The entry whose name ChooseFace writes; null with an empty catalog. */
const struct FontEntry *ChosenFace(const struct FontEntry *first, const char *faceText);

#endif /* FONTS_FONT_CHOICE_H */
