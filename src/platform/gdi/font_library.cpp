// font_library.cpp - the FreeType library and the font files.
#include "font_library.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <new>

namespace znvgdi {

// A local static is built on first use and with thread-safe initialisation, so static constructors
// elsewhere can't find it unready.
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
    // data stays null until a mapping succeeds, and then munmap gets the same address and length
    // that mmap produced.
    if (data)
        munmap(const_cast<unsigned char *>(data), size);
}

// Callers asking for one path share a mapping while any of them holds it. The map keeps only weak
// references, so the last holder's release unmaps the file and a later call maps it again.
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
    // An empty file can't be mapped, so it is refused here along with a failed fstat; both leave
    // MAP_FAILED.
    if (fstat(fd, &st) == 0 && st.st_size > 0)
        data = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid once the descriptor is closed.
    close(fd);
    if (data == MAP_FAILED)
        return nullptr;
    auto file = std::make_shared<MappedFile>();
    file->data = static_cast<const unsigned char *>(data);
    file->size = size_t(st.st_size);
    files[path] = file;
    return file;
}

// Shares files as MapFontFile does, but holds a private heap copy of the bytes in place of a
// mapping.
std::shared_ptr<const FontFileData> ReadFontFile(const std::string &path)
{
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<const FontFileData>> files;
    std::lock_guard<std::mutex> lock(mutex);
    std::weak_ptr<const FontFileData> &slot = files[path];
    if (std::shared_ptr<const FontFileData> file = slot.lock())
        return file;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::shared_ptr<FontFileData> file;
    struct stat st;
    // The bound keeps the size within signed range, for example 2147483647 bytes where size_t has
    // 32 bits.
    if (fstat(fd, &st) == 0 && st.st_size > 0 && uint64_t(st.st_size) <= SIZE_MAX / 2) {
        size_t size = size_t(st.st_size);
        std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[size]);
        size_t done = 0;
        // pread may return less than asked, so reading resumes at done. A failed allocation skips
        // the loop and ends in a null result.
        while (bytes && done < size) {
            ssize_t n = pread(fd, bytes.get() + done, size - done, off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;  // cut short while read: refused
            done += size_t(n);
        }
        if (bytes && done == size) {
            file = std::make_shared<FontFileData>();
            file->bytes = std::move(bytes);
            file->size = size;
        }
    }
    close(fd);
    // Failures aren't remembered, so the next call tries the file again.
    if (file)
        slot = file;
    return file;
}

}  // namespace znvgdi
