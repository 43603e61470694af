// crt_strings.cpp - the C runtime's string calls that znv makes: the
// multi-byte walks in the ANSI code page, and reversing and lower-casing.
#include "codepage.h"

#include <cstring>

using namespace znvgdi;

extern "C" {

// The ANSI code page's table is made on first use and may find no memory
// then (it is tried again at the next call); the walks then take every
// byte as one character.

// A lead byte and its trail step as one; a lead byte before the
// terminator steps alone, so a walk never passes the end.
unsigned char *_mbsinc(const unsigned char *position)
try {
    if (!position)
        return nullptr;
    const bool *lead = AnsiTable().lead;
    return const_cast<unsigned char *>(position + (lead[*position] && position[1] ? 2 : 1));
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return const_cast<unsigned char *>(position + 1);
}

// As _mbsinc, for Windows' own walk: no step past the terminator.
LPSTR WINAPI CharNextA(LPCSTR position)
try {
    if (!position)
        return nullptr;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(position);
    if (!*p)
        return const_cast<LPSTR>(position);
    return const_cast<LPSTR>(position + (AnsiTable().lead[*p] && p[1] ? 2 : 1));
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return const_cast<LPSTR>(*position ? position + 1 : position);
}

// Counts whole characters: a lead byte right before the terminator is
// not one.
size_t _mbslen(const unsigned char *string)
try {
    if (!string)
        return 0;
    const bool *lead = AnsiTable().lead;
    size_t count = 0;
    for (const unsigned char *p = string; *p; ++p, ++count) {
        if (lead[*p] && !*++p)
            break;
    }
    return count;
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return std::strlen(reinterpret_cast<const char *>(string));
}

char *_strrev(char *string)
{
    if (!string)
        return nullptr;
    size_t n = std::strlen(string);
    for (size_t i = 0; i < n / 2; ++i) {
        char c = string[i];
        string[i] = string[n - 1 - i];
        string[n - 1 - i] = c;
    }
    return string;
}

// Lowers ASCII letters only, as the C locale does.
char *_strlwr(char *string)
{
    if (!string)
        return nullptr;
    for (char *p = string; *p; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = char(*p - 'A' + 'a');
    return string;
}

}  // extern "C"
