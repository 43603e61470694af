// core_state.cpp - the object core's state record.
#include "core_state.h"

namespace znvgdi {

// First of the library's start-up code, so that whatever the order of the
// rest, the font engine's registration lands in a record already made.
CoreState gCore __attribute__((init_priority(101)));

void CoreState::Reset()
{
    version.on.store(false, std::memory_order_release);
}

}  // namespace znvgdi
