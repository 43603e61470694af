// core_state.cpp - the object core's state record.
#include "core_state.h"

#include <new>

namespace znvgdi {

alignas(CoreState) unsigned char gCoreStorage[sizeof(CoreState)];
std::atomic<bool> gCoreMade{false};

namespace {

std::once_flag gCoreOnce;

}  // namespace

__attribute__((noinline)) CoreState &StartCore()
{
    // Racing threads wait here for one construction; if it throws, the next call tries again.
    std::call_once(gCoreOnce, [] {
        new (gCoreStorage) CoreState();
        // Stored last, so a thread that reads true with acquire also sees the finished record.
        gCoreMade.store(true, std::memory_order_release);
    });
    return *std::launder(reinterpret_cast<CoreState *>(gCoreStorage));
}

void CoreState::Reset()
{
    version.on.store(false, std::memory_order_release);
}

}  // namespace znvgdi
