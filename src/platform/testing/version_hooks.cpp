// version_hooks.cpp - the kernel's test hooks (znvgdi_testing.h), built
// only into the test libraries, never into the one hosts load.
#include <znvgdi_testing.h>

#include "core_state.h"

using namespace znvgdi;

extern "C" ZNVGDI_API void znvgdi_SetVersionOverride(DWORD version)
{
    Core().version.value.store(version, std::memory_order_relaxed);
    Core().version.on.store(true, std::memory_order_release);
}

extern "C" ZNVGDI_API void znvgdi_ClearVersionOverride(void)
{
    Core().Reset();
}
