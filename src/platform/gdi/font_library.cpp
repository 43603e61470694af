// font_library.cpp - the FreeType library and the mapped font files.
#include "font_library.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace znvgdi {

std::mutex &LibraryMutex()
{
    static std::mutex mutex;
    return mutex;
}

FT_Library FontLibrary()
{
    // Left alive for the process: faces may be in use at exit.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made))
            made = nullptr;
        return made;
    }();
    return library;
}

MappedFile::~MappedFile()
{
    if (data)
        munmap(const_cast<unsigned char *>(data), size);
}

std::shared_ptr<MappedFile> MapFontFile(const std::string &path)
{
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<MappedFile>> files;
    std::lock_guard<std::mutex> lock(mutex);
    if (std::shared_ptr<MappedFile> file = files[path].lock())
        return file;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    void *data = MAP_FAILED;
    if (fstat(fd, &st) == 0 && st.st_size > 0)
        data = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (data == MAP_FAILED)
        return nullptr;
    auto file = std::make_shared<MappedFile>();
    file->data = static_cast<const unsigned char *>(data);
    file->size = size_t(st.st_size);
    files[path] = file;
    return file;
}

}  // namespace znvgdi
