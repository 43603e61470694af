// Where the text comes from: the command line, a file or standard input.
#ifndef ZNV_RENDER_TEXT_SOURCE_H
#define ZNV_RENDER_TEXT_SOURCE_H

#include <string>

#include "options.h"

// Reads the text as UTF-8 bytes. `where` names the source for messages.
// A file's or standard input's one final line end is dropped.
bool ReadText(const Options &options, std::string &utf8, std::string &where, std::string &error);

#endif
