/*
 * lifecycle.h - making a context, binding a target to it, releasing it.
 */
#ifndef CONTEXT_LIFECYCLE_H
#define CONTEXT_LIFECYCLE_H

#include "common/result.h"
#include "context/context.h"

/* *made: a zeroed context with its scratch records and its font catalog.
 * Fails, *made null, when the context or a scratch record cannot be
 * allocated. */
Result CreateContext(ZNV_Context **made);

/* Binds the frame buffer if given (making a memory DC), else the device
 * target; fails with neither. */
Result BindTarget(ZNV_Context *context, ZNV_DeviceTarget *device, ZNV_BitmapTarget *bitmap);

/* Deletes the context's DC and font and frees it with its catalog. */
void DestroyContext(ZNV_Context *context);

#endif /* CONTEXT_LIFECYCLE_H */
