// font_engine.h - what the object core asks of the font engine.
//
// The core knows fonts only through this table, which the font engine
// registers when the library loads. Without a font engine (tests of the
// core alone) the table is null: there are no stock fonts, and GetObjectA
// of a font gives 0.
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

// Called once, from the font engine's start-up.
void RegisterFontEngine(const FontEngineOps *ops);

// The registered table, or null.
const FontEngineOps *FontEngine();

}  // namespace znvgdi

#endif  // ZNVGDI_FONT_ENGINE_H
