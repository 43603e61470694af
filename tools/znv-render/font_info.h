// --list-fonts and --measure: what the library reports, printed.
#ifndef ZNV_RENDER_FONT_INFO_H
#define ZNV_RENDER_FONT_INFO_H

#include <string>

#include "options.h"

// Prints every font ZNV_EnumFonts reports (of one face, if given).
bool ListFonts(const Options &options, std::string &error);

// Prints the matched face, ZNV_GetTextExtent of `ansi` and ZNV_GetTextMetrics.
bool MeasureText(const Options &options, const std::string &ansi, std::string &error);

#endif
