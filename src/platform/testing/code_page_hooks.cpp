// code_page_hooks.cpp - the test hook that sets the process's ANSI code
// page (znvgdi_testing.h), built only into the test libraries.
#include <znvgdi_testing.h>

#include "core_state.h"

using namespace znvgdi;

extern "C" ZNVGDI_API void znvgdi_SetAnsiCodePage(UINT codePage)
{
    Core().codePage.store(codePage, std::memory_order_release);
}
