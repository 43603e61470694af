/* znv.h as a C host includes it: the header's own layout checks run in C,
 * and the offsets are reported back to the C++ test. */
#include <stddef.h>

#include "znv.h"

int ZnvLayoutFromC(int which, int field)
{
    switch (which * 2 + field) {
    case 0: return (int)sizeof(ZNV_DeviceTarget);
    case 2: return (int)sizeof(ZNV_BitmapTarget);
    case 3: return (int)offsetof(ZNV_BitmapTarget, pixels);
    case 4: return (int)sizeof(ZNV_FontDesc);
    case 5: return (int)offsetof(ZNV_FontDesc, faceName);
    case 6: return (int)sizeof(ZNV_TextRequest);
    case 7: return (int)offsetof(ZNV_TextRequest, direction);
    default: return -1;
    }
}
