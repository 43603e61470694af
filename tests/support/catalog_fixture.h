// Helpers shared by the font tests: fixture catalogues and descriptions.
#ifndef ZNV_TESTS_FONT_FIXTURE_H
#define ZNV_TESTS_FONT_FIXTURE_H

#include <string.h>

#include <string>
#include <tuple>
#include <vector>

#include "fonts/catalogue.h"

struct FixtureFont {
    const char *face;
    int32_t bold;
    int32_t italic;
};

// (face, bold, italic) of every entry, in list order.
using EntryList = std::vector<std::tuple<std::string, int32_t, int32_t>>;

inline EntryList ListEntries(const FontEntry *first)
{
    EntryList list;
    for (const FontEntry *entry = first; entry; entry = entry->next)
        list.emplace_back(entry->faceName, entry->bold, entry->italic);
    return list;
}

// A context with a small frame buffer bound, hence a memory DC of its own.
struct FrameContext {
    uint32_t pixels[16 * 16] = {};
    ZNV_BitmapTarget target{};
    ZNV_Context *context = ZNV_Initialize();

    FrameContext()
    {
        target.format = ZNV_FORMAT_32BPP;
        target.width = 15;
        target.height = 16;
        target.stride = 16;
        target.pixels = pixels;
        ZNV_SetDevice(context, nullptr, 0, &target, 0);
    }
    ~FrameContext() { ZNV_Release(context); }
};

// Replaces the context's catalogue with the given entries.
inline void UseCatalogue(ZNV_Context *context, const std::vector<FixtureFont> &fonts)
{
    ReleaseCatalogue(context->fonts);
    context->fonts = nullptr;
    for (const FixtureFont &font : fonts)
        AppendFontEntry(context, font.face, font.bold, font.italic);
}

// A description of the face text, every other field zero except height.
inline ZNV_FontDesc Describe(const char *face, int32_t height = -16)
{
    ZNV_FontDesc description;
    memset(&description, 0, sizeof description);
    description.height = height;
    strncpy(description.faceName, face, sizeof description.faceName - 1);
    return description;
}

#endif  // ZNV_TESTS_FONT_FIXTURE_H
