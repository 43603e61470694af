// font_engine_state.cpp - the font engine's state record.
#include "font_engine_state.h"
#include "core_state.h"

#include <new>

namespace znvgdi {

namespace {

alignas(FontEngineState) unsigned char gEngineStorage[sizeof(FontEngineState)];

}  // namespace

FontEngineState *StartFontEngine()
{
    Core();
    return new (gEngineStorage) FontEngineState();
}

void FontEngineState::Reset()
{
    ReloadCatalog();
    EmptyGlyphCache();
}

}  // namespace znvgdi
