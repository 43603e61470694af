// no_font_engine.cpp - the answer of a build without a font engine (the
// tests of the object core alone): no table.
#include "font_engine.h"

namespace znvgdi {

const FontEngineOps *StartDefaultFontEngine()
{
    return nullptr;
}

}  // namespace znvgdi
