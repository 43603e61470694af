// font_engine_state.cpp - the font engine's state record.
#include "font_engine_state.h"
#include "core_state.h"

#include <new>

namespace znvgdi {

// Constructs the record in place once, then raises the flag that lets Engine() skip the
// once-guard.
alignas(FontEngineState) unsigned char gEngineStorage[sizeof(FontEngineState)];
std::atomic<bool> gEngineMade{false};

namespace {

std::once_flag gEngineOnce;

}  // namespace

__attribute__((noinline)) FontEngineState &StartFontEngine()
{
    std::call_once(gEngineOnce, [] {
        Core();
        new (gEngineStorage) FontEngineState();
        // Pairs with Engine()'s acquire load: a thread that reads true sees a finished record.
        gEngineMade.store(true, std::memory_order_release);
    });
    return *std::launder(reinterpret_cast<FontEngineState *>(gEngineStorage));
}

void FontEngineState::Reset()
{
    // Locks catalogMutex itself, so Reset() must not be called with it held.
    ReloadCatalog();
    EmptyGlyphCache();
}

}  // namespace znvgdi
