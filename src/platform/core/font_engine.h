// font_engine.h - what the object core asks of the font engine.
//
// The core knows fonts only through this table. It asks for it on first
// use; the build decides who answers (as a FreeType build lists its
// modules): the font engine, which starts then (fonts/font_engine_start.cpp),
// or, in the tests of the core alone, nobody (testing/no_font_engine.cpp).
// Without a font engine the table is null: there are no stock fonts, and
// GetObjectA of a font gives 0.
#ifndef ZNVGDI_FONT_ENGINE_H
#define ZNVGDI_FONT_ENGINE_H

#include "objects.h"

namespace znvgdi {

struct FontEngineOps {
    // CreateFontIndirectA: the stock fonts are made with it.
    HFONT(WINAPI *createFont)(const LOGFONTA *logFont);
    // GetObjectA of a font object: sets *result to what GetObjectA returns
    // for `size` and `buffer` and returns true; false for other objects.
    bool (*fillFontObject)(GdiObject &object, int size, void *buffer, int *result);
};

// Starts the build's font engine and gives its table, or null without one.
// Called once, by FontEngine().
const FontEngineOps *StartDefaultFontEngine();

// The font engine's table, or null; the first call starts the engine.
inline const FontEngineOps *FontEngine()
{
    static const FontEngineOps *const ops = StartDefaultFontEngine();
    return ops;
}

}  // namespace znvgdi

#endif  // ZNVGDI_FONT_ENGINE_H
