// font_sfnt.cpp - the sfnt table reader of the font list. Values follow
// FreeType's reading of the same tables (style flags, fixed width, bbox),
// so the metrics come out as they do from a FreeType face.
#include "font_sfnt.h"

#include "codepage.h"
#include "process_locale.h"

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

struct Tables {
    Bytes file;
    size_t base = 0;  // offset of the face's table directory
    Bytes Find(uint32_t tag) const
    {
        unsigned count = file.U16(base + 4);
        for (unsigned i = 0; i < count; i++) {
            size_t record = base + 12 + size_t(i) * 16;
            if (!file.Has(record, 16))
                break;
            if (file.U32(record) == tag)
                return file.Sub(file.U32(record + 8), file.U32(record + 12));
        }
        return Bytes{};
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
    unsigned count = name.U16(2);
    size_t storage = name.U16(4);
    int best = 0;
    size_t bestRecord = 0;
    for (unsigned i = 0; i < count; i++) {
        size_t r = 6 + size_t(i) * 12;
        if (!name.Has(r, 12))
            break;
        if (name.U16(r + 6) != id)
            continue;
        if (language && (name.U16(r) != 3 || name.U16(r + 4) != language))
            continue;
        int score = NameScore(name.U16(r), name.U16(r + 2), name.U16(r + 4));
        if (score > best) {
            best = score;
            bestRecord = r;
        }
    }
    if (!best)
        return std::string();
    Bytes text = name.Sub(storage + name.U16(bestRecord + 10), name.U16(bestRecord + 8));
    std::vector<WCHAR> wide;
    if (name.U16(bestRecord) == 3)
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
    if (vdmx.size < 6)
        return;
    unsigned ratios = vdmx.U16(4);
    size_t groupOffset = 0;
    bool found = false;
    for (unsigned i = 0; i < ratios; i++) {
        size_t r = 6 + size_t(i) * 4;
        if (!vdmx.Has(r, 4))
            return;
        unsigned charset = vdmx.data[r], x = vdmx.data[r + 1], y0 = vdmx.data[r + 2], y1 = vdmx.data[r + 3];
        if (!charset)
            continue;
        if ((x == 0 && y0 == 0 && y1 == 0) || (x == 1 && y0 <= 1 && y1 >= 1)) {
            groupOffset = vdmx.U16(6 + size_t(ratios) * 4 + size_t(i) * 2);
            found = true;
            break;
        }
    }
    if (!found || !vdmx.Has(groupOffset, 4))
        return;
    unsigned recs = vdmx.U16(groupOffset);
    f.vdmxStart = vdmx.data[groupOffset + 2];
    f.vdmxEnd = vdmx.data[groupOffset + 3];
    if (!vdmx.Has(groupOffset + 4, size_t(recs) * 6))
        return;  // wine gives up on a short table as well
    for (unsigned i = 0; i < recs; i++) {
        size_t r = groupOffset + 4 + size_t(i) * 6;
        f.vdmx.push_back({int(vdmx.U16(r)), vdmx.S16(r + 2), vdmx.S16(r + 4)});
    }
    f.hasVdmx = true;
}

}  // namespace

bool ReadSfntFace(const unsigned char *data, size_t size, int index, FontFace &out)
{
    Tables t;
    t.file = Bytes{data, size};
    if (t.file.U32(0) == Tag('t', 't', 'c', 'f')) {
        if (index < 0 || uint32_t(index) >= t.file.U32(8))
            return false;
        t.base = t.file.U32(12 + size_t(index) * 4);
    } else if (index != 0)
        return false;
    uint32_t version = t.file.U32(t.base);
    if (version != 0x00010000u && version != Tag('O', 'T', 'T', 'O') && version != Tag('t', 'r', 'u', 'e'))
        return false;
    Bytes os2 = t.Find(Tag('O', 'S', '/', '2'));
    Bytes hhea = t.Find(Tag('h', 'h', 'e', 'a'));
    Bytes head = t.Find(Tag('h', 'e', 'a', 'd'));
    Bytes name = t.Find(Tag('n', 'a', 'm', 'e'));
    Bytes post = t.Find(Tag('p', 'o', 's', 't'));
    Bytes cmap = t.Find(Tag('c', 'm', 'a', 'p'));
    bool cff = t.Find(Tag('C', 'F', 'F', ' ')).size > 0;
    bool outlines = cff || t.Find(Tag('g', 'l', 'y', 'f')).size > 0 || t.Find(Tag('C', 'F', 'F', '2')).size > 0;
    if (!outlines || os2.size < 68 || hhea.size < 36 || head.size < 54 || !name.size)
        return false;
    unsigned os2Version = os2.U16(0);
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
    f.unitsPerEm = int(head.U16(18));
    if (f.unitsPerEm < 16 || f.unitsPerEm > 16384)
        return false;
    f.bboxXMin = head.S16(36);
    f.bboxXMax = head.S16(40);
    f.hheaAscender = hhea.S16(4);
    f.hheaDescender = hhea.S16(6);
    f.hheaLineGap = hhea.S16(8);
    f.avgCharWidth = os2.S16(2);
    f.weightClass = int(os2.U16(4));
    unsigned selection = os2.U16(62);
    f.firstChar = int(os2.U16(64));
    f.lastChar = int(os2.U16(66));
    for (int i = 0; i < 10; i++)
        f.panose[i] = os2.Has(32 + size_t(i), 1) ? os2.data[32 + i] : 0;
    f.os2Version = uint16_t(os2Version);
    f.winAscent = int(os2.U16(74));
    f.winDescent = std::abs(int(int16_t(uint16_t(os2.U16(76)))));  // some tools store it signed
    f.fixedWidth = post.size >= 16 && post.U32(12) != 0;
    // FreeType's style flags: OS/2 selection (bit 9 oblique, 0 italic, 5 bold).
    f.styleItalic = (selection & 512) || (selection & 1);
    f.styleBold = selection & 32;
    bool unicodeMap = false;
    for (unsigned i = 0, n = cmap.U16(2); i < n && cmap.Has(4 + size_t(i) * 8, 8); i++) {
        unsigned platform = cmap.U16(4 + size_t(i) * 8), encoding = cmap.U16(6 + size_t(i) * 8);
        if (platform == 3 && encoding == 0)
            f.symbolCharmap = true;
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)) || platform == 1)
            unicodeMap = true;
    }
    f.postscriptOutlines = cff;
    ReadVdmx(t.Find(Tag('V', 'D', 'M', 'X')), f);

    DWORD flags = 0;
    if (selection & 1)
        flags |= NTM_ITALIC;
    if (selection & 0x20)
        flags |= NTM_BOLD;
    if (selection & 0x40)
        flags |= NTM_REGULAR;
    if (!flags)
        flags = NTM_REGULAR;
    if (cff)
        flags |= NTM_PS_OPENTYPE;
    out.ntmFlags = flags;

    FONTSIGNATURE &fs = out.signature;
    fs = FONTSIGNATURE{};
    fs.fsUsb[0] = os2.U32(42);
    fs.fsUsb[1] = os2.U32(46);
    fs.fsUsb[2] = os2.U32(50);
    fs.fsUsb[3] = os2.U32(54);
    if (os2Version == 0)
        fs.fsCsb[0] = (f.firstChar >= 0xf000 && f.firstChar < 0xf100) ? 0x80000000u : 1u;
    else if (os2.size >= 86) {
        fs.fsCsb[0] = os2.U32(78);
        fs.fsCsb[1] = os2.U32(82);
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
