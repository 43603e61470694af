// A context bound to a device target on a memory DC of the tool's own, so
// that the platform can be asked about the font the library selects.
#ifndef ZNV_RENDER_QUERY_CONTEXT_H
#define ZNV_RENDER_QUERY_CONTEXT_H

#include <string>

#include <znv.h>

#include "platform_api.h"

struct QueryContext {
    ZNV_Context *context = nullptr;
    HDC dc = nullptr;
    ZNV_DeviceTarget target = {};

    bool Open(std::string &error)
    {
        dc = CreateCompatibleDC(nullptr);
        context = ZNV_Initialize();
        target.hdc = dc;
        if (!dc || !context || ZNV_SetDevice(context, &target, 0, nullptr, 0) != 0) {
            error = "library: could not make a context for the font queries";
            return false;
        }
        return true;
    }
    QueryContext() = default;
    QueryContext(const QueryContext &) = delete;
    QueryContext &operator=(const QueryContext &) = delete;
    ~QueryContext()
    {
        // The library's font is still selected into our DC: put the stock
        // font back before the library deletes its own.
        if (dc)
            SelectObject(dc, GetStockObject(SYSTEM_FONT));
        if (context)
            ZNV_Release(context);
        if (dc)
            DeleteDC(dc);
    }
};

#endif
