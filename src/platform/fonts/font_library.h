// font_library.h - the one FreeType library of znvgdi and its lock.
#ifndef ZNVGDI_FONT_LIBRARY_H
#define ZNVGDI_FONT_LIBRARY_H

#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace znvgdi {

// The library; made on first use. Creating and freeing faces must hold
// LibraryMutex(); loading glyphs needs only the face's own lock.
FT_Library FontLibrary();
std::mutex &LibraryMutex();

// A font file mapped into memory, for a quick look at its tables (the
// catalog scan). The mapping goes with the last reference.
struct MappedFile {
    const unsigned char *data = nullptr;
    size_t size = 0;
    ~MappedFile();
};
std::shared_ptr<MappedFile> MapFontFile(const std::string &path);

// A font file read whole into memory, once, and shared by every face made
// from it while any lives: cutting short or rewriting the file later
// changes nothing for those faces (a mapping would fault). Null when the
// file cannot be read whole or memory runs short.
struct FontFileData {
    const unsigned char *bytes = nullptr;  // memory of our own, not the file's
    size_t size = 0;
    ~FontFileData();
};
std::shared_ptr<const FontFileData> ReadFontFile(const std::string &path);

// The library and the files open now, each path once (font_library.cpp).
struct FontLibraryState {
    std::once_flag made;
    std::atomic<bool> ready{false};  // `library` is made (or failed)
    FT_Library library = nullptr;
    std::mutex mutex;
    std::mutex mappedMutex;
    std::map<std::string, std::weak_ptr<MappedFile>> mapped;
    std::mutex readMutex;
    std::map<std::string, std::weak_ptr<const FontFileData>> read;
};

}  // namespace znvgdi

#endif  // ZNVGDI_FONT_LIBRARY_H
