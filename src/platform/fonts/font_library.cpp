// font_library.cpp - the FreeType library and the font files.
#include "font_library.h"
#include "font_engine_state.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace znvgdi {

std::mutex &LibraryMutex()
{
    return Engine().library.mutex;
}

FT_Library FontLibrary()
{
    // Left alive for the process: faces may be in use at exit.
    FontLibraryState &state = Engine().library;
    if (state.ready.load(std::memory_order_acquire))
        return state.library;  // every glyph rasterised asks
    std::call_once(state.made, [] {
        FontLibraryState &made = Engine().library;
        if (FT_Init_FreeType(&made.library))
            made.library = nullptr;
        made.ready.store(true, std::memory_order_release);
    });
    return state.library;
}

MappedFile::~MappedFile()
{
    if (data)
        munmap(const_cast<unsigned char *>(data), size);
}

std::shared_ptr<MappedFile> MapFontFile(const std::string &path)
{
    std::mutex &mutex = Engine().library.mappedMutex;
    std::map<std::string, std::weak_ptr<MappedFile>> &files = Engine().library.mapped;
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

FontFileData::~FontFileData()
{
    if (bytes)
        munmap(const_cast<unsigned char *>(bytes), size);
}

std::shared_ptr<const FontFileData> ReadFontFile(const std::string &path)
{
    std::mutex &mutex = Engine().library.readMutex;
    std::map<std::string, std::weak_ptr<const FontFileData>> &files = Engine().library.read;
    std::lock_guard<std::mutex> lock(mutex);
    std::weak_ptr<const FontFileData> &slot = files[path];
    if (std::shared_ptr<const FontFileData> file = slot.lock())
        return file;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::shared_ptr<FontFileData> file;
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_size > 0 && uint64_t(st.st_size) <= SIZE_MAX / 2) {
        size_t size = size_t(st.st_size);
        // Anonymous pages made present at once: one call instead of a page
        // fault for every page the copy touches.
        void *memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        unsigned char *bytes = memory == MAP_FAILED ? nullptr : static_cast<unsigned char *>(memory);
        size_t done = 0;
        while (bytes && done < size) {
            ssize_t n = pread(fd, bytes + done, size - done, off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;  // cut short while read: refused
            done += size_t(n);
        }
        if (bytes && done == size)
            file = std::shared_ptr<FontFileData>(new (std::nothrow) FontFileData);
        if (file) {
            mprotect(bytes, size, PROT_READ);
            file->bytes = bytes;
            file->size = size;
        } else if (bytes) {
            munmap(bytes, size);
        }
    }
    close(fd);
    if (file)
        slot = file;
    return file;
}

}  // namespace znvgdi
