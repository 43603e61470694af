// kernel.h - the kernel side's switches for the test hooks.
#ifndef ZNVGDI_KERNEL_H
#define ZNVGDI_KERNEL_H

#include <znvgdi.h>

namespace znvgdi {

// GetVersion reports `version` on every thread until cleared.
void SetVersionOverride(DWORD version);
void ClearVersionOverride();

}  // namespace znvgdi

#endif
