// font_library.cpp - the FreeType library, its memory, and the font files.
#include "font_library.h"
#include "font_engine_state.h"

#include "memory_short.h"

#include FT_MODULE_H

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace znvgdi {
namespace {

// FreeType 2.12 does not survive every refused allocation (a failed
// TT_New_Context leaves FT_Load_Glyph a null pointer to follow). What the
// heap refuses FreeType therefore takes from a reserve, while it lasts:
// 1 MiB of zero pages that cost nothing until used, handed out in order
// and taken back whole once every block from it is freed. A block larger
// than a quarter of it is refused as the heap refused it.
constexpr size_t kReserveBytes = size_t(1) << 20;
constexpr size_t kReserveLargest = kReserveBytes / 4;
constexpr size_t kReserveHeader = 16;  // the block's size, keeping 16-byte alignment

struct Reserve {
    alignas(16) unsigned char bytes[kReserveBytes] = {};  // zero pages: made at load, no start-up code
    std::mutex mutex;
    size_t used = 0;  // bytes handed out since it was last empty
    size_t live = 0;  // blocks not freed yet
};
Reserve gReserve;

bool InReserve(const void *block)
{
    const unsigned char *p = static_cast<const unsigned char *>(block);
    return p >= gReserve.bytes && p < gReserve.bytes + kReserveBytes;
}

void *FromReserve(size_t size)
{
    const size_t whole = kReserveHeader + ((size + 15) & ~size_t(15));
    if (size > kReserveLargest)
        return nullptr;
    std::lock_guard<std::mutex> lock(gReserve.mutex);
    if (whole > kReserveBytes - gReserve.used)
        return nullptr;
    unsigned char *block = gReserve.bytes + gReserve.used;
    std::memcpy(block, &size, sizeof size);
    gReserve.used += whole;
    gReserve.live++;
    return block + kReserveHeader;
}

size_t ReserveBlockSize(const void *block)
{
    size_t size;
    std::memcpy(&size, static_cast<const unsigned char *>(block) - kReserveHeader, sizeof size);
    return size;
}

void ToReserve(void *block)
{
    (void)block;
    std::lock_guard<std::mutex> lock(gReserve.mutex);
    if (--gReserve.live == 0)
        gReserve.used = 0;
}

// Blocks FreeType asks for only when a font's own tables ask for them
// (a damaged maximum stack, say): refusing one is the font's failure, kept
// as such, and not a shortage.
constexpr size_t kFontSizedRequest = size_t(16) << 20;

void NoteRefused(size_t size)
{
    if (size < kFontSizedRequest)
        NoteMemoryShort();
}

void *Allocate(size_t size)
{
    if (void *block = std::malloc(size))
        return block;
    if (void *block = FromReserve(size))
        return block;
    NoteRefused(size);
    return nullptr;
}

void *FtAlloc(FT_Memory, long size)
{
    return Allocate(size_t(size));
}

void FtFree(FT_Memory, void *block)
{
    if (InReserve(block))
        ToReserve(block);
    else
        std::free(block);
}

void *FtRealloc(FT_Memory memory, long currentSize, long newSize, void *block)
{
    if (!InReserve(block)) {
        if (void *moved = std::realloc(block, size_t(newSize)))
            return moved;
    }
    // Out of the heap, or into the reserve: a new block and a copy.
    void *moved = InReserve(block) ? Allocate(size_t(newSize)) : FromReserve(size_t(newSize));
    if (!moved) {
        NoteRefused(size_t(newSize));
        return nullptr;  // FreeType keeps the old block
    }
    if (block) {
        const size_t kept = InReserve(block) ? ReserveBlockSize(block) : size_t(currentSize);
        std::memcpy(moved, block, std::min(kept, size_t(newSize)));
        FtFree(memory, block);
    }
    return moved;
}

FT_MemoryRec_ gMemory = {nullptr, &FtAlloc, &FtFree, &FtRealloc};

// A library with the modules FT_Init_FreeType adds, or null. One that lost
// a module to a refused allocation is not kept: it would miss that
// format for the rest of the process.
FT_Library MakeLibrary()
{
    FT_Library library = nullptr;
    if (FT_New_Library(&gMemory, &library))
        return nullptr;
    FT_Add_Default_Modules(library);
    for (const char *module : {"truetype", "cff", "sfnt", "psnames", "raster1", "smooth"})
        if (!FT_Get_Module(library, module)) {
            FT_Done_Library(library);
            NoteMemoryShort();
            return nullptr;
        }
    FT_Set_Default_Properties(library);
    return library;
}

}  // namespace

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
    std::lock_guard<std::mutex> lock(state.makeMutex);
    if (!state.library)
        state.library = MakeLibrary();  // tried again at the next call when memory ran short
    if (state.library)
        state.ready.store(true, std::memory_order_release);
    return state.library;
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
    auto known = files.find(path);
    if (known != files.end())
        if (std::shared_ptr<const FontFileData> file = known->second.lock())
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
        if (memory == MAP_FAILED)
            NoteMemoryShort();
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
        FontFileData *made = bytes && done == size ? new (std::nothrow) FontFileData : nullptr;
        if (bytes && done == size && !made)
            NoteMemoryShort();
        if (made) {
            mprotect(bytes, size, PROT_READ);
            made->bytes = bytes;
            made->size = size;
        } else if (bytes) {
            munmap(bytes, size);
        }
        close(fd);
        fd = -1;
        if (made)
            file.reset(made);  // these two may throw: the bytes go with `made`
    }
    if (fd >= 0)
        close(fd);
    if (file)
        files[path] = file;
    return file;
}

}  // namespace znvgdi
