/*
 * platform.h - the one header through which znv reaches the platform.
 *
 * On Windows the operations come from the system (gdi32, kernel32, msvcrt);
 * elsewhere from znvgdi, which provides them under the same names.
 */
#ifndef ZNV_PLATFORM_H
#define ZNV_PLATFORM_H

#ifdef _WIN32
#include <windows.h>
#include <mbstring.h>
#include <string.h>
#else
#include <znvgdi.h>
#include <string.h>
#endif

#endif /* ZNV_PLATFORM_H */
