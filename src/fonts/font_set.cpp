// The font set's generation and the lower-casing stamp.
#include <ctype.h>

#include "fonts/font_set.h"
#ifndef _WIN32
#include <znvgdi_private.h>
#endif

uint64_t FontSetGeneration(void)
{
#ifdef _WIN32
    return 0;
#else
    return znvgdi_GetFontSetGeneration();
#endif
}

const void *LowerCaseStamp(void)
{
#if defined(__GLIBC__)
    // tolower reads this table of the thread's locale; setlocale and
    // uselocale put another in its place.
    return *__ctype_tolower_loc();
#else
    return nullptr;
#endif
}
