// --list-fonts and --measure, and the face a description ends up drawn
// with: what the library and the platform report, printed.
#ifndef ZNV_RENDER_FONT_INFO_H
#define ZNV_RENDER_FONT_INFO_H

#include <string>

#include "options.h"

// The face asked for and the face drawn.
struct UsedFace {
    std::string requested;   // the -F text
    std::string matched;     // the description's face after ZNV_CreateFont
    bool installed = false;  // `matched` names an installed face
    std::string used;        // GetTextFaceA of the font the library selected
    bool Asked() const;      // the face drawn is the one the request matched
};

// Creates the options' font as the library does and asks the platform
// which face it drew. False (with `error`) if the library failed.
bool FindUsedFace(const Options &options, UsedFace &face, std::string &error);

// Prints the installed TrueType fonts, or those that FACE matches as -F
// matches a face; false with `error` when FACE matches none.
bool ListFonts(const Options &options, std::string &error);

// Prints the used face, ZNV_GetTextExtent of `ansi` and ZNV_GetTextMetrics.
bool MeasureText(const Options &options, const std::string &ansi, std::string &error);

#endif
