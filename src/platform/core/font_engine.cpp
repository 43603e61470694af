// font_engine.cpp - the core's slot for the font engine's operations.
#include "core_state.h"
#include "font_engine.h"

namespace znvgdi {

void RegisterFontEngine(const FontEngineOps *ops)
{
    gCore.fontEngine.store(ops, std::memory_order_release);
}

const FontEngineOps *FontEngine()
{
    return gCore.fontEngine.load(std::memory_order_acquire);
}

}  // namespace znvgdi
