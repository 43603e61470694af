/* znv.h, then the platform header (C): a device context of the platform is
 * a ZNV_DeviceTarget's hdc. */
#include <znv.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <znvgdi.h>
#endif

#include "host_draw.h"
#include "host_draw.inc"

HostDraw DrawWithPlatformAfter(void)
{
    ZNV_DeviceTarget device;
    HDC dc = CreateCompatibleDC(NULL);
    HostDraw out = HostDrawBody();

    memset(&device, 0, sizeof device);
    device.hdc = dc;
    if (!device.hdc || !DeleteDC(device.hdc))
        out.result = -100;
    return out;
}
