// Face-text copies and lowerings.
#include <ctype.h>
#include <string.h>

#include "fonts/face_text.h"

void CopyFaceText(char *destination, const char *source, size_t limit)
{
    size_t length = 0;
    // The limit is tested first, so a full, unterminated field is not read past its end. With
    // limit 3, "Arial" becomes "Ari".
    while (length < limit && source[length])
        ++length;
    memcpy(destination, source, length);
    destination[length] = '\0';
}

void LowerByLocale(char *text)
{
    for (char *c = text; *c; ++c)
        *c = static_cast<char>(tolower(static_cast<unsigned char>(*c)));
}

void LowerByRuntime(char *text)
{
    _strlwr(text);
}

uint64_t ByteSetOf(const char *text)
{
    uint64_t set = 0;
    // Bytes 64 apart share a bit: '!' (33) and 'a' (97) both set bit 33.
    for (const char *c = text; *c; ++c)
        set |= uint64_t(1) << (static_cast<unsigned char>(*c) & 63u);
    return set;
}
