/* The platform header, then znv.h (C). */
#ifdef _WIN32
#include <windows.h>
#else
#include <znvgdi.h>
#endif
#include <znv.h>

#include "host_draw.h"
#include "host_draw.inc"

/* Reports one draw made with the platform's types declared first, and returns both headers' color
   macros and background modes as plain numbers for comparison. */
HostDraw DrawWithPlatformFirst(void)
{
    return HostDrawBody();
}

unsigned PlatformRgb(int r, int g, int b)
{
    return RGB(r, g, b);
}
unsigned ZnvRgb(int r, int g, int b)
{
    return ZNV_RGB(r, g, b);
}

int PlatformModesMatch(void)
{
    return ZNV_TRANSPARENT == TRANSPARENT && ZNV_OPAQUE == OPAQUE;
}
