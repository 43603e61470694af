// znv.h, then the platform header, in C++ (where a type that differs
// between the two is an error, not a warning).
#include <znv.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <znvgdi.h>
#endif
#include <stdint.h>

#include "host_draw.h"

namespace {
#include "host_draw.inc"
}

extern "C" HostDraw DrawWithZnvFirstCxx(void)
{
    // The export's parameter types are the platform's own.
    int32_t (*extent)(ZNV_Context *, const char *, LPSIZE) = ZNV_GetTextExtent;
    int32_t (*metrics)(ZNV_Context *, LPTEXTMETRICA) = ZNV_GetTextMetrics;
    int32_t (*setColor)(ZNV_Context *, COLORREF) = ZNV_SetBkColor;
    HostDraw out = HostDrawBody();
    if (!extent || !metrics || !setColor)
        out.result = -100;
    return out;
}
