// font_engine.cpp - the core's slot for the font engine's operations.
#include "font_engine.h"

#include <atomic>

namespace znvgdi {
namespace {

// Constant-initialised, so the slot is null before any start-up code runs
// and the registration cannot be overwritten, whatever the order in which
// the library's static initialisers run.
std::atomic<const FontEngineOps *> gFontEngine{nullptr};

}  // namespace

void RegisterFontEngine(const FontEngineOps *ops) { gFontEngine.store(ops, std::memory_order_release); }

const FontEngineOps *FontEngine() { return gFontEngine.load(std::memory_order_acquire); }

}  // namespace znvgdi
