// core_state.cpp - the object core's state record.
#include "core_state.h"

#include <new>

namespace znvgdi {

namespace {

alignas(CoreState) unsigned char gCoreStorage[sizeof(CoreState)];

}  // namespace

CoreState *StartCore()
{
    return new (gCoreStorage) CoreState();
}

void CoreState::Reset()
{
    version.on.store(false, std::memory_order_release);
}

}  // namespace znvgdi
