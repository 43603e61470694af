/*
 * lower_case_stamp.h - the lower-casing that request matching reads besides the
 * host's own arguments, as a value that changes whenever it does. (The
 * font set's own number is among the platform's fast paths.)
 */
#ifndef FONTS_LOWER_CASE_STAMP_H
#define FONTS_LOWER_CASE_STAMP_H

/* The C library's lower-casing of the calling thread's locale, which the
 * request matching lowers by: a pointer that changes with it; null when
 * it cannot be told. */
const void *LowerCaseStamp(void);

#endif /* FONTS_LOWER_CASE_STAMP_H */
