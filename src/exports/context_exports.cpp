// ZNV_Initialize, ZNV_SetDevice and ZNV_Release.
#include "context/lifecycle.h"

extern "C" ZNV_Context *ZNV_Initialize(void)
{
    ZNV_Context *context;
    // CreateContext nulls its output first, so a failure returns null here.
    LeaveLastError(CreateContext(&context));
    return context;
}

extern "C" uint8_t ZNV_SetDevice(ZNV_Context *context, ZNV_DeviceTarget *device, uint32_t, ZNV_BitmapTarget *bitmap,
                                 uint32_t)
{
    if (!context)
        return 1;
    // With both targets given, bitmap wins and device is ignored.
    const Result result = BindTarget(context, device, bitmap);
    LeaveLastError(result);
    return result.failed ? 1 : 0;
}

extern "C" uint8_t ZNV_Release(ZNV_Context *context)
{
    if (!context)
        return 1;
    // Frees the context itself; the borrowed targets stay the host's.
    DestroyContext(context);
    return 0;
}
