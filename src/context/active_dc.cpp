// The active DC rule and the bound target's angle and orientation.
#include "context/context.h"

HDC ActiveDC(const ZNV_Context *context)
{
    // A memory DC outlives a later switch to a device target, so drawing can still go to memDC
    // while BoundAngle and BoundOrientation already answer from the device.
    if (context->memDC)
        return context->memDC;
    if (context->device && context->device->hdc)
        return context->device->hdc;
    return nullptr;
}

double BoundAngle(const ZNV_Context *context)
{
    // ZNV_SetDevice clears one target whenever it sets the other.
    if (context->bitmap)
        return context->bitmap->angle;
    if (context->device)
        return context->device->angle;
    return 0.0;
}

int32_t BoundOrientation(const ZNV_Context *context)
{
    if (context->bitmap)
        return context->bitmap->orientation;
    if (context->device)
        return context->device->orientation;
    return 0;
}
