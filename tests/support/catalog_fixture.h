// Helpers of the font tests: fixture catalogs read and written.
#ifndef ZNV_TESTS_SUPPORT_CATALOG_FIXTURE_H
#define ZNV_TESTS_SUPPORT_CATALOG_FIXTURE_H

#include <stdlib.h>
#include <string.h>

#include <string>
#include <tuple>
#include <vector>

#include "context/context.h"
#include "fonts/catalog_p.h"
#include "support/font_desc.h"
#include "support/frame_buffer.h"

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

// Replaces the context's catalog with the given entries, a list of its own.
inline void UseCatalog(ZNV_Context *context, const std::vector<FixtureFont> &fonts)
{
    DropCatalog(context->fonts, context->sharedFonts);
    context->sharedFonts = nullptr;
    FontList list = {nullptr, nullptr, 0};
    for (const FixtureFont &font : fonts)
        AppendFontEntry(&list, font.face, font.bold, font.italic);
    context->fonts = list.first;
    // A context's list never changes outside tests: the kept font and the
    // known matches came from the old one, whose address the new list may
    // have taken.
    context->kept.valid = 0;
    free(context->matches);
    context->matches = nullptr;
}

#endif  // ZNV_TESTS_SUPPORT_CATALOG_FIXTURE_H
