/*
 * standard_fonts.h - where a benchmark finds the build's font sets: beside
 * the program, so that the figures do not depend on the machine's fonts.
 */
#ifndef BENCH_STANDARD_FONTS_H
#define BENCH_STANDARD_FONTS_H

#include <stdlib.h>
#include <unistd.h>

#include <string>

// The running program's folder, or "." if it cannot be read.
inline std::string ProgramDir()
{
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return ".";
    self[n] = 0;
    std::string dir(self);
    return dir.substr(0, dir.rfind('/'));
}

// Points fontconfig at the standard font set of the build.
inline void UseStandardFonts()
{
    setenv("FONTCONFIG_FILE", (ProgramDir() + "/../fontsets/standard/fonts.conf").c_str(), 1);
}

#endif /* BENCH_STANDARD_FONTS_H */
