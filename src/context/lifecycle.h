/*
 * lifecycle.h - making a context, binding a target to it, releasing it.
 */
#ifndef CONTEXT_LIFECYCLE_H
#define CONTEXT_LIFECYCLE_H

#include "context/context.h"

/* A zeroed context with its scratch records and its font catalog; null
 * when the context or a scratch record cannot be allocated. */
ZNV_Context *CreateContext(void);

/* Binds the frame buffer if given (making a memory DC), else the device
 * target: 0, or 1 with neither. */
uint8_t BindTarget(ZNV_Context *context, ZNV_DeviceTarget *device, ZNV_BitmapTarget *bitmap);

/* Deletes the context's DC and font and frees it with its catalog. */
void DestroyContext(ZNV_Context *context);

#endif /* CONTEXT_LIFECYCLE_H */
