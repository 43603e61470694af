// kernel.h - the version that GetVersion reports while a test overrides it.
#ifndef ZNVGDI_KERNEL_H
#define ZNVGDI_KERNEL_H

#include <znvgdi.h>

#include <atomic>

namespace znvgdi {

// Set only by the test hooks: GetVersion reports `value` on every thread
// while `on` is true (a value with bit 31 set is the 9x family).
struct VersionOverride {
    std::atomic<bool> on{false};
    std::atomic<DWORD> value{0};
};

}  // namespace znvgdi

#endif
