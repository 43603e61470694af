/*
 * face_text.h - copying and lowering face texts: a host's description, a
 * platform's 32-byte field, a catalog entry's name.
 *
 * Three lowerings, as three callers need three results: request matching
 * lowers in the process's locale, the catalog's style test lowers as the
 * platform's C runtime does, and the script test lowers A to Z only.
 */
#ifndef FONTS_FACE_TEXT_H
#define FONTS_FACE_TEXT_H

#include <stddef.h>
#include <stdint.h>

#include "platform/platform.h"

/* Copies at most `limit` characters of `source` and a NUL: `limit` + 1
 * bytes at most are written. The source need not be terminated within the
 * limit (a host's faceName, or a platform's field, may be full). */
void CopyFaceText(char *destination, const char *source, size_t limit);

/* Lowers each byte with the C library's tolower, in the process's current
 * LC_CTYPE locale: a single-byte locale lowers its own letters too. */
void LowerByLocale(char *text);

/* Lowers with the platform's C-runtime _strlwr (msvcrt's follows the C
 * runtime's locale; znvgdi's lowers A to Z only). */
void LowerByRuntime(char *text);

/* Which bytes `text` holds, a bit for each byte's low six bits: a text
 * with a bit that another lacks is not in that one. */
uint64_t ByteSetOf(const char *text);

/* A to Z lowered, every other byte kept, whatever the locale. */
inline char LowerAscii(BYTE c)
{
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

#endif /* FONTS_FACE_TEXT_H */
