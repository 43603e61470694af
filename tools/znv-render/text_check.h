// What the drawn font makes of the text, told before anything is drawn:
// characters that come out as other characters (the face has no charset
// for the text's code page, so the platform reads the bytes in another),
// characters the face has no glyph for, and a face other than the one
// asked for. Warnings, or with --strict errors.
#ifndef ZNV_RENDER_TEXT_CHECK_H
#define ZNV_RENDER_TEXT_CHECK_H

#include <string>
#include <vector>

#include "options.h"

struct TextFindings {
    unsigned fontCodePage = 0;      // the code page the face's A calls read; 0 for symbol fonts
    std::vector<unsigned> wrong;    // characters drawn as others
    std::vector<std::string> as;    // what each of them is drawn as (UTF-8)
    std::vector<unsigned> missing;  // characters without a glyph
};

// Checks each distinct character of `ansi` against the font that the
// library makes of `options`, on a query context of its own.
bool CheckText(const Options &options, const std::string &ansi, TextFindings &findings, std::string &error);

// Tells on standard error what the face and CheckText found. Returns false
// with `error` set under --strict when there is anything to tell.
bool ReportDrawnText(const Options &options, const std::string &ansi, std::string &error);

#endif
