// The font list reads a file's table directories and the tables it needs,
// grouped by where they lie. Wherever a font's tables lie, in whatever
// order and however far apart, across the end of the first page or past
// the encoding records it reads first, the face reports as it does from
// the file as shipped; so do the faces of a collection whose directories
// lie far from its start.
#include <gtest/gtest.h>

#include <znvgdi.h>

#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

uint32_t Get32(const std::string &b, size_t at)
{
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint8_t(b[at + 3]);
}

unsigned Get16(const std::string &b, size_t at)
{
    return unsigned(uint8_t(b[at])) << 8 | uint8_t(b[at + 1]);
}

void Put32(std::string &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + size_t(i)] = char(v >> (24 - 8 * i));
}

void Put16(std::string &b, size_t at, unsigned v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v);
}

struct Table {
    uint32_t tag;
    std::string bytes;
};
using Face = std::vector<Table>;  // in the order of the file's directory

Face ReadFace(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Face face;
    const unsigned count = Get16(file, 4);
    for (unsigned i = 0; i < count; i++) {
        const size_t record = 12 + size_t(i) * 16;
        face.push_back({Get32(file, record), file.substr(Get32(file, record + 8), Get32(file, record + 12))});
    }
    return face;
}

Table *Find(Face &face, const char *tag)
{
    for (Table &t : face)
        if (t.tag == Get32(tag, 0))
            return &t;
    return nullptr;
}

// How the tables are laid out after their directory.
struct Layout {
    const char *name;
    size_t lead;    // bytes between the directory and the first table
    size_t gap;     // bytes between tables
    bool reversed;  // tables in the reverse order of the directory
};

// Lays a face out at `at` of `file`: its directory, then its tables.
void LayFace(std::string &file, size_t at, const Face &face, const Layout &layout)
{
    const size_t directory = 12 + face.size() * 16;
    if (file.size() < at + directory)
        file.resize(at + directory);
    Put32(file, at, 0x00010000u);
    Put16(file, at + 4, unsigned(face.size()));
    size_t end = file.size() + layout.lead;
    for (size_t n = 0; n < face.size(); n++) {
        const size_t i = layout.reversed ? face.size() - 1 - n : n;
        end = (end + 3) & ~size_t(3);
        file.resize(end);
        const size_t record = at + 12 + i * 16;
        Put32(file, record, face[i].tag);
        Put32(file, record + 8, uint32_t(end));
        Put32(file, record + 12, uint32_t(face[i].bytes.size()));
        file += face[i].bytes;
        end = file.size() + layout.gap;
    }
}

std::string LaySingle(const Face &face, const Layout &layout)
{
    std::string file;
    LayFace(file, 0, face, layout);
    return file;
}

// A collection of `faces`, each directory laid before its tables, the
// first one `lead` bytes after the collection's header.
std::string LayCollection(const std::vector<Face> &faces, const Layout &layout, size_t lead)
{
    std::string file(12 + faces.size() * 4, '\0');
    Put32(file, 0, Get32("ttcf", 0));
    Put32(file, 4, 0x00010000u);
    Put32(file, 8, uint32_t(faces.size()));
    for (size_t i = 0; i < faces.size(); i++) {
        file.resize(((file.size() + (i ? 0 : lead)) + 3) & ~size_t(3));
        Put32(file, 12 + i * 4, uint32_t(file.size()));
        LayFace(file, file.size(), faces[i], layout);
    }
    return file;
}

struct TempFile {
    std::string path;
    explicit TempFile(const std::string &bytes)
    {
        char name[] = "/tmp/znv-scan-XXXXXX";
        int fd = mkstemp(name);
        path = name;
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        close(fd);
    }
    ~TempFile() { unlink(path.c_str()); }
};

int CALLBACK Collect(const LOGFONTA *lf, const TEXTMETRICA *tm, DWORD type, LPARAM param)
{
    std::string report(reinterpret_cast<const char *>(lf), sizeof(ENUMLOGFONTEXA));
    report.append(reinterpret_cast<const char *>(tm), sizeof(NEWTEXTMETRICEXA));
    report.append(reinterpret_cast<const char *>(&type), sizeof type);
    reinterpret_cast<std::vector<std::string> *>(param)->push_back(report);
    return 1;
}

// Every report of every family while the file is added (the set is empty
// otherwise), and the count of faces the addition gives.
std::vector<std::string> Reports(const std::string &bytes, int *faces = nullptr)
{
    TempFile file(bytes);
    const int added = AddFontResourceExA(file.path.c_str(), FR_PRIVATE, nullptr);
    if (faces)
        *faces = added;
    std::vector<std::string> reports;
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA all{};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc, &all, Collect, reinterpret_cast<LPARAM>(&reports), 0);
    std::vector<std::string> families;
    for (const std::string &report : reports) {
        const char *name = reinterpret_cast<const LOGFONTA *>(report.data())->lfFaceName;
        if (std::find(families.begin(), families.end(), name) == families.end())
            families.push_back(name);
    }
    for (const std::string &family : families) {
        LOGFONTA named = all;
        strncpy(named.lfFaceName, family.c_str(), LF_FACESIZE - 1);
        EnumFontFamiliesExA(dc, &named, Collect, reinterpret_cast<LPARAM>(&reports), 0);
    }
    DeleteDC(dc);
    if (added) {
        EXPECT_TRUE(RemoveFontResourceExA(file.path.c_str(), FR_PRIVATE, nullptr));
    }
    return reports;
}

const Layout kLayouts[] = {
    {"packed", 0, 0, false},
    {"reversed, each table on a far page", 0, 10000, true},
    {"across the end of the first page", 4000, 0, false},
    {"far from the directory", 100000, 0, false},
    {"reversed, across the first page", 4000, 3, true},
};

std::string Shipped(const char *name)
{
    std::ifstream in(std::string(ZNV_DEJAVU_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(FontScan, AnyLayoutOfTheTablesReportsAsTheShippedFile)
{
    const std::string shipped = Shipped("DejaVuSans.ttf");
    const std::vector<std::string> expected = Reports(shipped);
    ASSERT_GT(expected.size(), 2u);
    const Face face = ReadFace((std::string(ZNV_DEJAVU_DIR) + "/DejaVuSans.ttf").c_str());
    for (const Layout &layout : kLayouts)
        EXPECT_EQ(Reports(LaySingle(face, layout)), expected) << layout.name;
}

TEST(FontScan, ACollectionWithFarDirectoriesReportsEachFace)
{
    const std::vector<std::string> names = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    std::vector<Face> faces;
    std::vector<std::string> expected;
    for (const std::string &name : names) {
        faces.push_back(ReadFace((std::string(ZNV_DEJAVU_DIR) + "/" + name).c_str()));
        for (const std::string &report : Reports(Shipped(name.c_str())))
            expected.push_back(report);
    }
    for (const Layout &layout : kLayouts)
        for (size_t lead : {size_t(0), size_t(6000), size_t(70000)}) {
            int added = 0;
            std::vector<std::string> reports = Reports(LayCollection(faces, layout, lead), &added);
            EXPECT_EQ(added, 2) << layout.name << ", lead " << lead;
            // Both faces are of one family: the family list reports it once.
            std::sort(reports.begin(), reports.end());
            reports.erase(std::unique(reports.begin(), reports.end()), reports.end());
            std::vector<std::string> want = expected;
            std::sort(want.begin(), want.end());
            want.erase(std::unique(want.begin(), want.end()), want.end());
            EXPECT_EQ(reports, want) << layout.name << ", lead " << lead;
        }
}

// With no code pages in OS/2, the scripts come from the cmap's encoding
// records: a Unicode record behind 40 others still counts.
TEST(FontScan, EncodingRecordsPastTheFirstReadCount)
{
    Face face = ReadFace((std::string(ZNV_DEJAVU_DIR) + "/DejaVuSans.ttf").c_str());
    Table *os2 = Find(face, "OS/2");
    Table *cmap = Find(face, "cmap");
    ASSERT_TRUE(os2 && cmap && os2->bytes.size() >= 86);
    Put32(os2->bytes, 78, 0);
    Put32(os2->bytes, 82, 0);
    const std::vector<std::string> expected = Reports(LaySingle(face, kLayouts[0]));
    ASSERT_FALSE(expected.empty());

    // 40 records of the ISO platform, which counts for no script, before
    // the font's own, all pointing at the font's subtables.
    const std::string &old = cmap->bytes;
    const unsigned count = Get16(old, 2);
    constexpr unsigned kAhead = 40;
    std::string records, subtables = old.substr(4 + size_t(count) * 8);
    const uint32_t shift = kAhead * 8;
    for (unsigned i = 0; i < kAhead; i++) {
        std::string r(8, '\0');
        Put16(r, 0, 2);
        Put16(r, 2, 1);
        Put32(r, 4, Get32(old, 4 + 4) + shift);
        records += r;
    }
    for (unsigned i = 0; i < count; i++) {
        std::string r = old.substr(4 + size_t(i) * 8, 8);
        Put32(r, 4, Get32(r, 4) + shift);
        records += r;
    }
    std::string header = old.substr(0, 4);
    Put16(header, 2, count + kAhead);
    cmap->bytes = header + records + subtables;
    for (const Layout &layout : kLayouts)
        EXPECT_EQ(Reports(LaySingle(face, layout)), expected) << layout.name;
}

}  // namespace
