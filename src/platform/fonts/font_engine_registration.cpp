// font_engine_registration.cpp - hands the object core the font engine's
// operations when the library loads, before any call can reach the core.
#include "font_engine.h"
#include "font_object.h"

namespace znvgdi {
namespace {

const FontEngineOps kFontEngineOps = {&CreateFontIndirectA, &FillFontObject};

struct Registration {
    Registration() { RegisterFontEngine(&kFontEngineOps); }
} gRegistration;

}  // namespace
}  // namespace znvgdi
