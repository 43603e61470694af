/*
 * font_set.h - what the catalog and the kept font depend on besides the
 * host's own arguments, each as a value that changes whenever it does.
 */
#ifndef FONTS_FONT_SET_H
#define FONTS_FONT_SET_H

#include <stdint.h>

/* The platform's font set: a number that changes with every change of
 * the fonts it enumerates and creates from; 0 when it cannot be told (the
 * Windows platform tells none). */
uint64_t FontSetGeneration(void);

/* The C library's lower-casing of the calling thread's locale, which the
 * request matching lowers by: a pointer that changes with it; null when
 * it cannot be told. */
const void *LowerCaseStamp(void);

#endif /* FONTS_FONT_SET_H */
