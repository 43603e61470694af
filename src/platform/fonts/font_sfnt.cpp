// font_sfnt.cpp - the sfnt table reader of the font list. Values follow
// FreeType's reading of the same tables (style flags, fixed width, bbox),
// so the metrics come out as they do from a FreeType face.
#include "font_sfnt.h"
#include "sfnt_layout.h"

#include "codepage.h"
#include "process_locale.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace znvgdi {
namespace {

// Bounds-checked big-endian reads over one byte range.
struct Bytes {
    const unsigned char *data = nullptr;
    size_t size = 0;
    bool Has(size_t offset, size_t length) const { return offset <= size && length <= size - offset; }
    unsigned U16(size_t o) const { return Has(o, 2) ? unsigned(data[o] << 8 | data[o + 1]) : 0; }
    int S16(size_t o) const { return int16_t(uint16_t(U16(o))); }
    uint32_t U32(size_t o) const
    {
        return Has(o, 4)
                   ? uint32_t(data[o]) << 24 | uint32_t(data[o + 1]) << 16 | uint32_t(data[o + 2]) << 8 | data[o + 3]
                   : 0;
    }
    Bytes Sub(size_t offset, size_t length) const
    {
        if (!Has(offset, length))
            return Bytes{};
        return Bytes{data + offset, length};
    }
};

constexpr uint32_t Tag(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) << 24 | uint32_t(uint8_t(b)) << 16 | uint32_t(uint8_t(c)) << 8 | uint8_t(d);
}

// The tables of one face, as far as they were read.
struct Tables {
    const ScanImage *file = nullptr;
    uint64_t base = 0;  // offset of the face's table directory
    // The directory's records where one read holds them all (so every one
    // lies in the file), else null and each field is looked up alone.
    const unsigned char *records = nullptr;
    unsigned count = 0;
    void FindRecords()
    {
        using namespace sfnt::directory;
        count = file->U16(base + kNumTables);
        records = file->At(base + kRecords, uint64_t(count) * kRecordSize);
    }
    static uint32_t Big32(const unsigned char *p)
    {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    // The first directory record of `tag`, if it lies in the file.
    bool Record(uint32_t tag, uint64_t *offset, uint64_t *length) const
    {
        using namespace sfnt::directory;
        if (records) {
            for (unsigned i = 0; i < count; i++) {
                const unsigned char *record = records + size_t(i) * kRecordSize;
                if (Big32(record + kRecordTag) != tag)
                    continue;
                *offset = Big32(record + kRecordOffset);
                *length = Big32(record + kRecordLength);
                return *offset <= file->size && *length <= file->size - *offset;
            }
            return false;
        }
        for (unsigned i = 0; i < count; i++) {
            uint64_t record = base + kRecords + uint64_t(i) * kRecordSize;
            if (record > file->size || kRecordSize > file->size - record)
                break;
            if (file->U32(record + kRecordTag) != tag)
                continue;
            *offset = file->U32(record + kRecordOffset);
            *length = file->U32(record + kRecordLength);
            return *offset <= file->size && *length <= file->size - *offset;
        }
        return false;
    }
    // Whether the face has the table, with at least one byte.
    bool Has(uint32_t tag) const
    {
        uint64_t offset, length;
        return Record(tag, &offset, &length) && length > 0;
    }
    // The table's bytes as read: whole, or of `post` and `cmap` the part
    // that this reader looks at (font_scan.cpp reads no more of them).
    Bytes Find(uint32_t tag) const
    {
        uint64_t offset, length;
        if (!Record(tag, &offset, &length))
            return Bytes{};
        const uint64_t run = std::min(length, file->ReadFrom(offset));
        return run ? Bytes{file->At(offset, run), size_t(run)} : Bytes{};
    }
};

int NameScore(unsigned platform, unsigned encoding, unsigned language)
{
    if (platform == 3) {
        if (encoding != 1 && encoding != 0)
            return 0;
        if (language == 0x409)
            return 35;
        if ((language & 0x3ff) == 0x09)
            return 25;
        return 5;
    }
    if (platform == 1 && encoding == 0)
        return language == 0 ? 30 : 1;
    return 0;
}

// A name in the ANSI code page; empty when the table has none. With a
// language id, only a Windows name record of exactly that language counts.
std::string ReadName(const Bytes &name, unsigned id, unsigned language = 0)
{
    using namespace sfnt::name;
    unsigned count = name.U16(kCount);
    size_t storage = name.U16(kStorageOffset);
    int best = 0;
    size_t bestRecord = 0;
    for (unsigned i = 0; i < count; i++) {
        size_t r = kRecords + size_t(i) * kRecordSize;
        if (!name.Has(r, kRecordSize))
            break;
        if (name.U16(r + kNameId) != id)
            continue;
        if (language && (name.U16(r + kPlatformId) != 3 || name.U16(r + kLanguageId) != language))
            continue;
        int score = NameScore(name.U16(r + kPlatformId), name.U16(r + kEncodingId), name.U16(r + kLanguageId));
        if (score > best) {
            best = score;
            bestRecord = r;
        }
    }
    if (!best)
        return std::string();
    Bytes text = name.Sub(storage + name.U16(bestRecord + kOffset), name.U16(bestRecord + kLength));
    std::vector<WCHAR> wide;
    if (name.U16(bestRecord + kPlatformId) == 3)
        for (size_t i = 0; i + 1 < text.size; i += 2)
            wide.push_back(WCHAR(text.data[i] << 8 | text.data[i + 1]));
    else
        for (size_t i = 0; i < text.size; i++)
            wide.push_back(text.data[i]);
    while (!wide.empty() && wide.back() == 0)
        wide.pop_back();
    if (wide.empty())
        return std::string();
    std::string out(wide.size() * 2 + 1, '\0');
    int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), &out[0], int(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? size_t(n) : 0);
    return out;
}

// The VDMX group that wine uses: the first ratio record (with a charset)
// that covers a 1:1 aspect.
void ReadVdmx(const Bytes &vdmx, FaceTables &f)
{
    using namespace sfnt::vdmx;
    if (vdmx.size < kRatios)
        return;
    unsigned ratios = vdmx.U16(kNumRatios);
    size_t groupOffset = 0;
    bool found = false;
    for (unsigned i = 0; i < ratios; i++) {
        size_t r = kRatios + size_t(i) * kRatioSize;
        if (!vdmx.Has(r, kRatioSize))
            return;
        unsigned charset = vdmx.data[r], x = vdmx.data[r + 1], y0 = vdmx.data[r + 2], y1 = vdmx.data[r + 3];
        if (!charset)
            continue;
        if ((x == 0 && y0 == 0 && y1 == 0) || (x == 1 && y0 <= 1 && y1 >= 1)) {
            // The group offsets (uint16 each) follow the ratio records.
            groupOffset = vdmx.U16(kRatios + size_t(ratios) * kRatioSize + size_t(i) * 2);
            found = true;
            break;
        }
    }
    if (!found || !vdmx.Has(groupOffset, kGroupHeaderSize))
        return;
    unsigned recs = vdmx.U16(groupOffset);
    f.vdmxStart = vdmx.data[groupOffset + kGroupStart];
    f.vdmxEnd = vdmx.data[groupOffset + kGroupEnd];
    if (!vdmx.Has(groupOffset + kGroupHeaderSize, size_t(recs) * kRecordSize))
        return;  // wine gives up on a short table as well
    for (unsigned i = 0; i < recs; i++) {
        size_t r = groupOffset + kGroupHeaderSize + size_t(i) * kRecordSize;
        f.vdmx.push_back({int(vdmx.U16(r)), vdmx.S16(r + kRecordYMax), vdmx.S16(r + kRecordYMin)});
    }
    f.hasVdmx = true;
}

}  // namespace

bool ReadSfntFace(const ScanImage &file, int index, FontFace &out)
{
    Tables t;
    t.file = &file;
    if (file.U32(sfnt::ttc::kTag) == Tag('t', 't', 'c', 'f')) {
        if (index < 0 || uint32_t(index) >= file.U32(sfnt::ttc::kNumFonts))
            return false;
        t.base = file.U32(sfnt::ttc::kOffsets + uint64_t(index) * 4);
    } else if (index != 0)
        return false;
    uint32_t version = file.U32(t.base + sfnt::directory::kVersion);
    if (version != 0x00010000u && version != Tag('O', 'T', 'T', 'O') && version != Tag('t', 'r', 'u', 'e'))
        return false;
    t.FindRecords();
    Bytes os2 = t.Find(Tag('O', 'S', '/', '2'));
    Bytes hhea = t.Find(Tag('h', 'h', 'e', 'a'));
    Bytes head = t.Find(Tag('h', 'e', 'a', 'd'));
    Bytes name = t.Find(Tag('n', 'a', 'm', 'e'));
    Bytes post = t.Find(Tag('p', 'o', 's', 't'));
    Bytes cmap = t.Find(Tag('c', 'm', 'a', 'p'));
    bool cff = t.Has(Tag('C', 'F', 'F', ' '));
    bool outlines = cff || t.Has(Tag('g', 'l', 'y', 'f')) || t.Has(Tag('C', 'F', 'F', '2'));
    if (!outlines || os2.size < sfnt::os2::kMinimumSize || hhea.size < sfnt::hhea::kMinimumSize ||
        head.size < sfnt::head::kMinimumSize || !name.size)
        return false;
    unsigned os2Version = os2.U16(sfnt::os2::kVersion);
    if (os2Version == 0xFFFF)
        return false;

    out.index = index;
    out.family = ReadName(name, 1);
    out.style = ReadName(name, 2);
    out.fullName = ReadName(name, 4);
    if (out.family.empty() || out.style.empty() || out.family[0] == '.')
        return false;
    if (out.fullName.empty())
        out.fullName = out.family + " " + out.style;
    unsigned language = ProcessLanguageId();
    if (language != 0x0409) {
        out.localFamily = ReadName(name, 1, language);
        if (!out.localFamily.empty()) {
            out.localStyle = ReadName(name, 2, language);
            out.localFullName = ReadName(name, 4, language);
        } else {
            // Without a name of the locale's language, a face whose
            // typographic family differs from its family (NanumSquare Bold,
            // of the typographic family NanumSquare) is also known by that.
            std::string typographic = ReadName(name, 16);
            if (!typographic.empty() && FoldFaceName(typographic.c_str()) != FoldFaceName(out.family.c_str()))
                out.aliasFamily = std::move(typographic);
        }
    }

    FaceTables &f = out.tables;
    using namespace sfnt::os2;
    f.unitsPerEm = int(head.U16(sfnt::head::kUnitsPerEm));
    if (f.unitsPerEm < 16 || f.unitsPerEm > 16384)
        return false;
    f.bboxXMin = head.S16(sfnt::head::kXMin);
    f.bboxXMax = head.S16(sfnt::head::kXMax);
    f.hheaAscender = hhea.S16(sfnt::hhea::kAscender);
    f.hheaDescender = hhea.S16(sfnt::hhea::kDescender);
    f.hheaLineGap = hhea.S16(sfnt::hhea::kLineGap);
    f.avgCharWidth = os2.S16(kAvgCharWidth);
    f.weightClass = int(os2.U16(kWeightClass));
    unsigned selection = os2.U16(kSelection);
    f.firstChar = int(os2.U16(kFirstCharIndex));
    f.lastChar = int(os2.U16(kLastCharIndex));
    for (size_t i = 0; i < kPanoseSize; i++)
        f.panose[i] = os2.Has(kPanose + i, 1) ? os2.data[kPanose + i] : 0;
    f.os2Version = uint16_t(os2Version);
    f.winAscent = int(os2.U16(kWinAscent));
    f.winDescent = std::abs(int(int16_t(uint16_t(os2.U16(kWinDescent)))));  // some tools store it signed
    f.fixedWidth = post.size >= sfnt::post::kMinimumSize && post.U32(sfnt::post::kIsFixedPitch) != 0;
    // FreeType's style flags: OS/2 selection (oblique or italic, bold).
    f.styleItalic = (selection & kSelectionOblique) || (selection & kSelectionItalic);
    f.styleBold = selection & kSelectionBold;
    bool unicodeMap = false;
    for (unsigned i = 0, n = cmap.U16(sfnt::cmap::kNumTables);
         i < n && cmap.Has(sfnt::cmap::kRecords + size_t(i) * sfnt::cmap::kRecordSize, sfnt::cmap::kRecordSize); i++) {
        const size_t record = sfnt::cmap::kRecords + size_t(i) * sfnt::cmap::kRecordSize;
        unsigned platform = cmap.U16(record + sfnt::cmap::kPlatformId),
                 encoding = cmap.U16(record + sfnt::cmap::kEncodingId);
        if (platform == 3 && encoding == 0)
            f.symbolCharmap = true;
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)) || platform == 1)
            unicodeMap = true;
    }
    f.postscriptOutlines = cff;
    ReadVdmx(t.Find(Tag('V', 'D', 'M', 'X')), f);

    DWORD flags = 0;
    if (selection & kSelectionItalic)
        flags |= NTM_ITALIC;
    if (selection & kSelectionBold)
        flags |= NTM_BOLD;
    if (selection & kSelectionRegular)
        flags |= NTM_REGULAR;
    if (!flags)
        flags = NTM_REGULAR;
    if (cff)
        flags |= NTM_PS_OPENTYPE;
    out.ntmFlags = flags;

    FONTSIGNATURE &fs = out.signature;
    fs = FONTSIGNATURE{};
    for (size_t i = 0; i < 4; i++)
        fs.fsUsb[i] = os2.U32(kUnicodeRange + i * 4);
    if (os2Version == 0)
        fs.fsCsb[0] = (f.firstChar >= 0xf000 && f.firstChar < 0xf100) ? 0x80000000u : 1u;
    else if (os2.size >= kCodePageRangeEnd) {
        fs.fsCsb[0] = os2.U32(kCodePageRange);
        fs.fsCsb[1] = os2.U32(kCodePageRange + 4);
    }
    if (fs.fsCsb[0] == 0) {
        if (unicodeMap)
            fs.fsCsb[0] |= 1u;
        if (f.symbolCharmap)
            fs.fsCsb[0] |= 0x80000000u;
    }
    return true;
}

}  // namespace znvgdi
