// font_engine_start.cpp - starts the font engine on the core's first
// question for it: makes the engine's state record and answers with its
// table of operations.
#include "font_engine.h"
#include "font_engine_state.h"
#include "font_object.h"

namespace znvgdi {

const FontEngineOps *StartDefaultFontEngine()
{
    static const FontEngineOps kFontEngineOps = {&CreateFontIndirectA, &FillFontObject};
    Engine();
    return &kFontEngineOps;
}

}  // namespace znvgdi
