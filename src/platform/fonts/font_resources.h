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

// One face of a font file: the file's path and the face's index in it.
struct FontFile {
    std::string path;
    int index;
    bool operator<(const FontFile &o) const { return path != o.path ? path < o.path : index < o.index; }
};

// Every face of every added file, in the order added.
std::vector<FontFile> PrivateFontFiles();

}  // namespace znvgdi

#endif  // ZNVGDI_FONT_RESOURCES_H
