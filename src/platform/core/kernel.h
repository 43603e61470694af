// kernel.h - the version that GetVersion reports while a test overrides it.
#ifndef ZNVGDI_KERNEL_H
#define ZNVGDI_KERNEL_H

#include <znvgdi.h>

#include <atomic>

namespace znvgdi {

// Set only by the test hooks: GetVersion reports gVersionOverride on every
// thread while gVersionOverridden is true.
extern std::atomic<bool> gVersionOverridden;
extern std::atomic<DWORD> gVersionOverride;

}  // namespace znvgdi

#endif
