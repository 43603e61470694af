// The command line in UTF-8 on every system. Windows hands main() its
// arguments in the ANSI code page, which loses every character the code
// page lacks ("café" under 932); the UTF-16 command line holds them all.
#ifndef ZNV_RENDER_ARGUMENTS_H
#define ZNV_RENDER_ARGUMENTS_H

#include <string>
#include <vector>

#include "options.h"

// The arguments as UTF-8: on Windows from GetCommandLineW, elsewhere argv
// as it is (UTF-8 in a UTF-8 locale).
std::vector<std::string> Utf8Arguments(int argc, char **argv);

// The file names of `options` in the form the C runtime's narrow calls
// take: on Windows the ANSI code page (UTF-8 where that is 65001), false
// with `error` for a name the code page cannot hold; elsewhere unchanged.
bool FileNamesForSystem(Options &options, std::string &error);

#endif
