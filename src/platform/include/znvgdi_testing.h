/*
 * znvgdi_testing.h - hooks by which tests steer znvgdi. Not for hosts.
 */
#ifndef ZNVGDI_TESTING_H
#define ZNVGDI_TESTING_H

#include <znvgdi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Makes GetVersion return `version` on every thread until cleared; a value
 * with bit 31 set reports the 9x family. */
ZNVGDI_API void znvgdi_SetVersionOverride(DWORD version);
ZNVGDI_API void znvgdi_ClearVersionOverride(void);

/* Forgets the installed-font list and every cached glyph, so that the next
 * font call reads fontconfig (and FONTCONFIG_FILE) afresh. Fonts created
 * before stay usable. For fuzzing damaged font files. */
ZNVGDI_API void znvgdi_ReloadFonts(void);

#ifdef __cplusplus
}
#endif

#endif /* ZNVGDI_TESTING_H */
