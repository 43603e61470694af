// The lower-casing stamp.
#include <ctype.h>

#include "fonts/lower_case_stamp.h"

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
