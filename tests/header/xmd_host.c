/* A Linux host that includes X11's Xmd.h (its own BOOL, BYTE and INT32)
 * before znv.h, and declares Windows type names of its own: znv.h must
 * declare none of them. */
#include <X11/Xmd.h>

typedef float DWORD, LONG, UINT, WORD, HFONT, HBITMAP, LOGFONTA, RECT, POINT;

#include <znv.h>

#if defined(ZNV_STATIC_ASSERT) || defined(RGB) || defined(TRANSPARENT) || defined(OPAQUE) || defined(WINAPI) || \
    defined(TRUE) || defined(GetRValue) || defined(LF_FACESIZE)
#error "znv.h leaks a macro"
#endif

#include "host_draw.h"
#include "host_draw.inc"

HostDraw DrawWithXmdFirst(void)
{
    /* Xmd's BOOL is an unsigned char. */
    typedef char XmdBoolIsOneByte[sizeof(BOOL) == 1 ? 1 : -1];
    (void)sizeof(XmdBoolIsOneByte);
    return HostDrawBody();
}
