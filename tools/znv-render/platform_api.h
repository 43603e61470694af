// The platform's Windows calls: windows.h on Windows, znvgdi.h elsewhere.
#ifndef ZNV_RENDER_PLATFORM_API_H
#define ZNV_RENDER_PLATFORM_API_H

#ifdef _WIN32
#include <windows.h>
#else
#include <znvgdi.h>
#endif

#endif
