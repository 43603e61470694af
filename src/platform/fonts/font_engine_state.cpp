// font_engine_state.cpp - the font engine's state record.
#include "font_engine_state.h"

namespace znvgdi {

// Made before the library's other start-up code, as the core's is.
FontEngineState gFontEngine __attribute__((init_priority(101)));

void FontEngineState::Reset()
{
    ReloadCatalog();
    EmptyGlyphCache();
}

}  // namespace znvgdi
