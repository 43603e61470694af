// font_resources.h - the font files added with AddFontResourceExA.
#ifndef ZNVGDI_FONT_RESOURCES_H
#define ZNVGDI_FONT_RESOURCES_H

#include <string>
#include <utility>
#include <vector>

namespace znvgdi {

// Every face of every added file, as (path, face index), in the order added.
std::vector<std::pair<std::string, int>> PrivateFontFiles();

}  // namespace znvgdi

#endif  // ZNVGDI_FONT_RESOURCES_H
