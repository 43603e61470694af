/*
 * saved_object.h - the process-wide object that the last font selection
 * displaced, selected back before a context's font is deleted.
 */
#ifndef FONTS_SAVED_OBJECT_H
#define FONTS_SAVED_OBJECT_H

#include "platform/platform.h"

/* One slot for the whole process. */
HGDIOBJ LoadSavedObject(void);
void StoreSavedObject(HGDIOBJ object);

#endif /* FONTS_SAVED_OBJECT_H */
