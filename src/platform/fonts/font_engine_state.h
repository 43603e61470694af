// font_engine_state.h - everything the font engine keeps between calls,
// in one record.
//
// Engine() makes the record on the first call that needs it and keeps it
// for the process (never destroyed: faces may be in use at exit). Kept
// elsewhere and listed here because the cached glyph query reads them on
// every call and a record reached through a call or a pointer would cost
// there: each thread's recent glyphs (one initial-exec thread-local
// pointer, glyph_outline.cpp) and the glyph cache's generation
// (gGlyphCacheGeneration, read inline, glyph_cache.h). Thread-local too:
// the outline decomposers' scratch points (font_instance.cpp).
#ifndef ZNVGDI_FONT_ENGINE_STATE_H
#define ZNVGDI_FONT_ENGINE_STATE_H

#include "font_config.h"
#include "font_face.h"
#include "font_library.h"
#include "font_resources.h"
#include "glyph_cache_state.h"
#include "instance_cache.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace znvgdi {

struct FontEngineState {
    // First, so that it goes last: instances close their faces with it.
    FontLibraryState library;                    // font_library.cpp
    FontConfigState fontConfig;                  // font_config.cpp: fontconfig's configuration
    std::mutex catalogMutex;                     // font_face.cpp: the installed faces
    std::shared_ptr<const FontCatalog> catalog;  // guarded by catalogMutex; made on first use
    std::mutex resourcesMutex;                   // font_resources.cpp: the added files
    std::vector<FontResource> resources;         // guarded by resourcesMutex
    GlyphCacheState glyphCache;                  // glyph_cache.cpp
    InstanceCache instances;                     // instance_cache.cpp

    // Reads the installed fonts afresh and drops every cached glyph, for
    // the test hooks. Fonts and instances made before stay usable.
    void Reset();
};

// The record's static storage, and whether the record is made in it (both
// constant-initialised).
alignas(FontEngineState) extern unsigned char gEngineStorage[sizeof(FontEngineState)];
extern std::atomic<bool> gEngineMade;

// Makes the record, once, and gives it; Engine()'s first call. The core's
// record is made first, so that it is there for everything the engine
// does.
FontEngineState &StartFontEngine();

// The record: after the first call, a test of one flag and a fixed address.
inline FontEngineState &Engine()
{
    if (__builtin_expect(!gEngineMade.load(std::memory_order_acquire), 0))
        return StartFontEngine();
    return *std::launder(reinterpret_cast<FontEngineState *>(gEngineStorage));
}

}  // namespace znvgdi

#endif  // ZNVGDI_FONT_ENGINE_STATE_H
