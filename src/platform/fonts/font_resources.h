// font_resources.h - the font files added with AddFontResourceExA.
#ifndef ZNVGDI_FONT_RESOURCES_H
#define ZNVGDI_FONT_RESOURCES_H

#include <znvgdi.h>

#include <string>
#include <utility>
#include <vector>

namespace znvgdi {

// One added file.
struct FontResource {
    std::string path;  // as realpath gives it, so that spellings of one file meet
    DWORD flags;
    int count;  // the file's faces, what the call reports
    int references;
};

// Every face of every added file, as (path, face index), in the order added.
std::vector<std::pair<std::string, int>> PrivateFontFiles();

}  // namespace znvgdi

#endif  // ZNVGDI_FONT_RESOURCES_H
