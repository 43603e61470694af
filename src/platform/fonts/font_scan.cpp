// font_scan.cpp - reads the parts of a font file that the font list needs.
// A file takes a read of its first page, which holds the table directory
// and often the small tables, and one read for each group of the other
// tables that lie near each other (the name table and the post header sit
// at the end of most fonts).
#include "font_scan.h"
#include "font_engine_state.h"

#include "memory_short.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>

namespace znvgdi {
namespace {

constexpr uint64_t kFirstRead = 4096;        // the header, the directory and often more
constexpr uint64_t kJoinGap = 4096;          // parts closer than this are read together
constexpr uint64_t kCmapGuess = 4 + 16 * 8;  // the cmap header and 16 encoding records

uint32_t Big32(const char *tag)
{
    return uint32_t(uint8_t(tag[0])) << 24 | uint32_t(uint8_t(tag[1])) << 16 | uint32_t(uint8_t(tag[2])) << 8 |
           uint8_t(tag[3]);
}

// The tables the font list reads whole (font_sfnt.cpp); `post` and `cmap`
// are read in part.
bool WholeTable(uint32_t tag)
{
    static const char kTags[][5] = {"OS/2", "hhea", "head", "name", "VDMX"};
    for (const char *t : kTags)
        if (tag == Big32(t))
            return true;
    return false;
}

struct Range {
    uint64_t begin, end;
};

// Collects the parts wanted next and reads them, joined where they lie close.
class Reader {
public:
    Reader(int fd, ScanImage &image) : fd_(fd), image_(image) {}

    void Want(uint64_t offset, uint64_t length)
    {
        if (offset >= image_.size)
            return;  // past the end: the table reader refuses it by its own checks
        length = std::min(length, image_.size - offset);
        if (length && !image_.At(offset, length))
            wanted_.push_back(Range{offset, offset + length});
    }

    // False when the file ends early or a read fails, or memory ran short.
    bool ReadWanted()
    {
        std::sort(wanted_.begin(), wanted_.end(), [](const Range &a, const Range &b) { return a.begin < b.begin; });
        size_t joined = 0;
        for (size_t i = 0; i < wanted_.size(); i++) {
            if (joined && wanted_[i].begin <= wanted_[joined - 1].end + kJoinGap)
                wanted_[joined - 1].end = std::max(wanted_[joined - 1].end, wanted_[i].end);
            else
                wanted_[joined++] = wanted_[i];
        }
        wanted_.resize(joined);
        for (const Range &range : wanted_)
            if (!Read(range))
                return false;
        wanted_.clear();
        return true;
    }

private:
    bool Read(const Range &range)
    {
        ScanImage::Piece piece;
        piece.offset = range.begin;
        piece.length = range.end - range.begin;
        piece.bytes.reset(new (std::nothrow) unsigned char[size_t(piece.length)]);
        if (!piece.bytes) {
            NoteMemoryShort();
            return false;
        }
        uint64_t done = 0;
        while (done < piece.length) {
            ssize_t n = pread(fd_, piece.bytes.get() + done, size_t(piece.length - done), off_t(piece.offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;  // cut short since it was measured, or unreadable
            done += uint64_t(n);
        }
        image_.pieces.push_back(std::move(piece));
        return true;
    }

    int fd_;
    ScanImage &image_;
    std::vector<Range> wanted_;
};

// The directory and tables of every face of the file: the faces' starts,
// then their directories' heads, the directories, the tables, and last the
// encoding records of a cmap longer than guessed.
bool ReadParts(int fd, ScanImage &image)
{
    Reader reader(fd, image);
    reader.Want(0, kFirstRead);
    if (!reader.ReadWanted())
        return false;
    std::vector<uint64_t> bases;
    if (image.size >= 12 && image.U32(0) == Big32("ttcf")) {
        const uint64_t faces = image.U32(8);
        reader.Want(12, std::min<uint64_t>(faces, (image.size - 12) / 4) * 4);
        if (!reader.ReadWanted())
            return false;
        for (uint64_t i = 0; i < faces && 12 + (i + 1) * 4 <= image.size; i++)
            bases.push_back(image.U32(12 + i * 4));
    } else if (image.size >= 12) {
        bases.push_back(0);
    }
    for (uint64_t base : bases)
        reader.Want(base, 12);
    if (!reader.ReadWanted())
        return false;
    for (uint64_t base : bases)
        if (base + 12 <= image.size)
            reader.Want(base + 12, uint64_t(image.U16(base + 4)) * 16);
    if (!reader.ReadWanted())
        return false;
    struct Table {
        uint64_t offset, length;
    };
    std::vector<Table> cmaps;
    for (uint64_t base : bases) {
        const unsigned count = base + 12 <= image.size ? image.U16(base + 4) : 0;
        for (unsigned i = 0; i < count && base + 12 + uint64_t(i + 1) * 16 <= image.size; i++) {
            const uint64_t record = base + 12 + uint64_t(i) * 16;
            const uint32_t tag = image.U32(record), offset = image.U32(record + 8), length = image.U32(record + 12);
            if (WholeTable(tag)) {
                reader.Want(offset, length);
            } else if (tag == Big32("post")) {
                // The header only: the glyph names after it run to
                // megabytes in large fonts.
                reader.Want(offset, std::min<uint32_t>(length, 32));
            } else if (tag == Big32("cmap") && length >= 4) {
                reader.Want(offset, std::min<uint64_t>(length, kCmapGuess));
                cmaps.push_back(Table{offset, length});
            }
        }
    }
    if (!reader.ReadWanted())
        return false;
    // From the table's start, so that one part holds the header and every record.
    for (const Table &cmap : cmaps)
        if (cmap.offset + 4 <= image.size)
            reader.Want(cmap.offset, 4 + std::min<uint64_t>(uint64_t(image.U16(cmap.offset + 2)) * 8, cmap.length - 4));
    return reader.ReadWanted();
}

struct FileCloser {
    int fd;
    ~FileCloser() { close(fd); }
};

}  // namespace

const unsigned char *ScanImage::At(uint64_t offset, uint64_t length) const
{
    for (const Piece &piece : pieces)
        if (offset >= piece.offset && offset - piece.offset <= piece.length &&
            length <= piece.length - (offset - piece.offset))
            return piece.bytes.get() + (offset - piece.offset);
    return nullptr;
}

uint64_t ScanImage::ReadFrom(uint64_t offset) const
{
    uint64_t run = 0;
    for (const Piece &piece : pieces)
        if (offset >= piece.offset && offset - piece.offset < piece.length)
            run = std::max(run, piece.length - (offset - piece.offset));
    return run;
}

unsigned ScanImage::U16(uint64_t offset) const
{
    const unsigned char *p = At(offset, 2);
    return p ? unsigned(p[0]) << 8 | p[1] : 0;
}

uint32_t ScanImage::U32(uint64_t offset) const
{
    const unsigned char *p = At(offset, 4);
    return p ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3] : 0;
}

std::shared_ptr<ScanImage> ReadScanImage(const std::string &path)
{
    std::mutex &mutex = Engine().library.scannedMutex;
    std::map<std::string, std::weak_ptr<ScanImage>> &files = Engine().library.scanned;
    std::lock_guard<std::mutex> lock(mutex);
    auto known = files.find(path);
    if (known != files.end())
        if (std::shared_ptr<ScanImage> file = known->second.lock())
            return file;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    const FileCloser closer{fd};
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size <= 0 || uint64_t(st.st_size) > SIZE_MAX / 2)
        return nullptr;
    auto file = std::make_shared<ScanImage>();
    file->size = uint64_t(st.st_size);
    if (!ReadParts(fd, *file))
        return nullptr;  // cut short while read, unreadable, or no memory
    files[path] = file;
    return file;
}

}  // namespace znvgdi
