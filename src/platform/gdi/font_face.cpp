// font_face.cpp - the catalogue of installed fonts, from fontconfig's list
// and each face's name, OS/2, hhea and head tables, named and ordered as
// Windows (wine) names and orders them.
#include "font_face.h"

#include "font_library.h"
#include "font_metrics.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

namespace znvgdi {
namespace {

// Preference of a name table record for US English, Microsoft first.
int NameScore(const FT_SfntName &name)
{
    // A zero score means the record is unusable. The scores rank US English from Microsoft (35)
    // over Macintosh English (30), then other Microsoft English (25), other Microsoft languages
    // (5) and other Mac Roman records (1).
    if (name.platform_id == TT_PLATFORM_MICROSOFT) {
        // Only Unicode and symbol encodings hold plain 16-bit text, which is the form DecodeName
        // reads. Legacy encodings under this platform are rejected.
        if (name.encoding_id != TT_MS_ID_UNICODE_CS && name.encoding_id != TT_MS_ID_SYMBOL_CS)
            return 0;
        if (name.language_id == 0x409) return 35;
        // The low ten bits of a language id are the primary language, so UK English, 0x809, gives
        // 0x809 & 0x3ff = 0x09 and scores 25.
        if ((name.language_id & 0x3ff) == 0x09) return 25;
        return 5;
    }
    if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN)
        return name.language_id == TT_MAC_LANGID_ENGLISH ? 30 : 1;
    return 0;
}

// A name table string in the ANSI code page.
std::string DecodeName(const FT_SfntName &name)
{
    std::vector<WCHAR> wide;
    if (name.platform_id == TT_PLATFORM_MICROSOFT) {
        // Microsoft strings are big-endian 16-bit units whatever the host's byte order. The test
        // on i + 1 drops an odd last byte instead of reading past the string.
        for (FT_UInt i = 0; i + 1 < name.string_len; i += 2)
            wide.push_back(WCHAR((name.string[i] << 8) | name.string[i + 1]));
    } else {
        for (FT_UInt i = 0; i < name.string_len; i++)
            wide.push_back(name.string[i]);  // Mac Roman: ASCII range is what matters
    }
    std::string out;
    if (wide.empty())
        return out;
    // A double-byte code page needs at most two bytes for a 16-bit unit. The length is passed
    // explicitly, so no terminator is written and n counts text alone.
    out.resize(wide.size() * 2 + 1);
    int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), &out[0], int(out.size()), nullptr, nullptr);
    // A failed conversion returns 0 and becomes an empty string, which ReadFace then has to
    // handle.
    out.resize(n > 0 ? size_t(n) : 0);
    return out;
}

// Scans all records for one name id and keeps the best score. The fallback is used only when no
// record scores above zero: a chosen record that decodes to nothing still yields an empty string.
std::string FaceName(FT_Face face, FT_UShort id, const char *fallback)
{
    FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    int best = 0;
    FT_SfntName chosen{};
    for (FT_UInt i = 0; i < count; i++) {
        FT_SfntName name;
        // FreeType returns nonzero on error, so an unreadable record is passed over like one with
        // another id.
        if (FT_Get_Sfnt_Name(face, i, &name) || name.name_id != id)
            continue;
        int score = NameScore(name);
        // The strict comparison lets the first of several equally scored records win, which keeps
        // the choice stable.
        if (score > best) {
            best = score;
            chosen = name;
        }
    }
    if (best)
        return DecodeName(chosen);
    return fallback ? fallback : "";
}

// Signature as wine derives it: code-page ranges, else what the cmaps offer.
FONTSIGNATURE Signature(FT_Face face, const TT_OS2 *os2)
{
    FONTSIGNATURE fs{};
    fs.fsUsb[0] = DWORD(os2->ulUnicodeRange1);
    fs.fsUsb[1] = DWORD(os2->ulUnicodeRange2);
    fs.fsUsb[2] = DWORD(os2->ulUnicodeRange3);
    fs.fsUsb[3] = DWORD(os2->ulUnicodeRange4);
    // Version 0 of the OS/2 table has no code page fields, so the first character decides: one in
    // 0xf000 to 0xf0ff marks a symbol font (bit 31), any other counts as Latin 1 (bit 0).
    if (os2->version == 0)
        fs.fsCsb[0] = (os2->usFirstCharIndex >= 0xf000 && os2->usFirstCharIndex < 0xf100) ? 0x80000000u : 1u;
    else {
        fs.fsCsb[0] = DWORD(os2->ulCodePageRange1);
        fs.fsCsb[1] = DWORD(os2->ulCodePageRange2);
    }
    // Reached with zero only by tables of version 1 or later that declare no code pages in the
    // first word, as the version 0 branch always sets a bit. A face with both kinds of charmap
    // gets both bits.
    if (fs.fsCsb[0] == 0) {
        for (int i = 0; i < face->num_charmaps; i++) {
            FT_Encoding e = face->charmaps[i]->encoding;
            if (e == FT_ENCODING_UNICODE || e == FT_ENCODING_APPLE_ROMAN)
                fs.fsCsb[0] |= 1u;
            else if (e == FT_ENCODING_MS_SYMBOL)
                fs.fsCsb[0] |= 0x80000000u;
        }
    }
    return fs;
}

// Fills the record from an open face and returns false for a face the catalogue can't use. On
// false the record may be half filled, so the caller must discard it.
bool ReadFace(FT_Face face, const std::string &file, int index, FontFace &out)
{
    auto *os2 = static_cast<TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto *hhea = static_cast<TT_HoriHeader *>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    auto *head = static_cast<TT_Header *>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    // FreeType sets the OS/2 version to 0xFFFF when the font has no such table, so the pointer
    // alone doesn't prove the table exists.
    if (!FT_IS_SFNT(face) || !FT_IS_SCALABLE(face) || !os2 || !hhea || !head || os2->version == 0xFFFF)
        return false;
    // Both names serve as fallbacks below, so they are checked before any name lookup.
    if (!face->family_name || !face->style_name)
        return false;
    out.file = file;
    out.index = index;
    out.family = FaceName(face, TT_NAME_ID_FONT_FAMILY, face->family_name);
    out.style = FaceName(face, TT_NAME_ID_FONT_SUBFAMILY, face->style_name);
    // No fallback is passed, so a font without this name gives an empty string and the full name
    // is built from family and style.
    out.fullName = FaceName(face, TT_NAME_ID_FULL_NAME, nullptr);
    if (out.fullName.empty())
        out.fullName = out.family + " " + out.style;
    // An empty family couldn't be looked up by name. Families whose name starts with a dot are
    // kept out of the catalogue too.
    if (out.family.empty() || out.family[0] == '.')
        return false;
    FaceTables &t = out.tables;
    // FillEnumData divides by this value, so a zero from the font must not get through.
    t.unitsPerEm = face->units_per_EM ? face->units_per_EM : 2048;
    t.winAscent = os2->usWinAscent;
    // Read as signed, 0xFF38 is -200 and is stored as 200, while an ordinary 200 stays 200.
    t.winDescent = std::abs(short(os2->usWinDescent));  // some tools store it signed
    t.hheaAscender = hhea->Ascender;
    t.hheaDescender = hhea->Descender;
    t.hheaLineGap = hhea->Line_Gap;
    t.avgCharWidth = os2->xAvgCharWidth;
    t.weightClass = os2->usWeightClass;
    t.firstChar = os2->usFirstCharIndex;
    t.lastChar = os2->usLastCharIndex;
    std::memcpy(t.panose, os2->panose, sizeof t.panose);
    t.os2Version = os2->version;
    t.bboxXMin = face->bbox.xMin;
    t.bboxXMax = face->bbox.xMax;
    t.fixedWidth = FT_IS_FIXED_WIDTH(face);
    t.styleBold = face->style_flags & FT_STYLE_FLAG_BOLD;
    t.styleItalic = face->style_flags & FT_STYLE_FLAG_ITALIC;
    for (int i = 0; i < face->num_charmaps; i++)
        if (face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL)
            t.symbolCharmap = true;
    FT_ULong cffSize = 0;
    // With a null buffer and a zero length FreeType only reports the table's size, so success
    // means that the table exists and nothing is loaded. The tag's fourth character is a space.
    t.postscriptOutlines = FT_Load_Sfnt_Table(face, FT_MAKE_TAG('C', 'F', 'F', ' '), 0, nullptr, &cffSize) == 0;
    DWORD flags = 0;
    // The three fsSelection bits have the same values as the NTM flags: 0x21, for example, becomes
    // NTM_ITALIC | NTM_BOLD, which StyleOrder places last of the four usual styles.
    if (os2->fsSelection & 1) flags |= NTM_ITALIC;
    if (os2->fsSelection & 0x20) flags |= NTM_BOLD;
    if (os2->fsSelection & 0x40) flags |= NTM_REGULAR;
    // This must come before the PostScript flag is added. Otherwise a CFF face with no style bits
    // would have nonzero flags and never be marked regular.
    if (!flags) flags = NTM_REGULAR;
    if (t.postscriptOutlines) flags |= NTM_PS_OPENTYPE;
    out.ntmFlags = flags;
    out.signature = Signature(face, os2);
    return true;
}

// What enumeration reports: metrics at the em size, brought to 32 pixels.
void FillEnumData(FontFace &f)
{
    // Works from the copied tables alone, so it needs neither the FreeType face nor the library
    // lock.
    const FaceTables &t = f.tables;
    LONG em = t.unitsPerEm;
    // An em that divides 4096 is measured at 4096, any other at its own size, so loaded / em is
    // always a whole number: 2048 gives 4096 and a ratio of 2, while 1000 gives 1000 and a ratio
    // of 1.
    LONG loaded = (4096 % em == 0) ? 4096 : em;
    FaceMetrics tm = MetricsAt(t, loaded, false, false);
    tm.charSet = ANSI_CHARSET;
    // Brings the height back to design units. With an em of 2048 and a measured height of 4608 the
    // cell is 4608 / 2 = 2304.
    LONG cell = tm.height / (loaded / em);
    FaceMetrics n = tm;
    // Scales the cell so that the em is 32 pixels: 32 * 2304 / 2048 = 36.
    n.height = RoundMulDiv(32, cell, em);
    // The other measures follow the ratio of new height to measured height. An ascent of 3712
    // becomes 36 * 3712 / 4608 = 29.
    auto scale = [&](LONG v) { return LONG(RoundMulDiv(n.height, v, tm.height)); };
    n.ascent = scale(tm.ascent);
    // Taken by subtraction and not scaled, so ascent and descent add up to the height exactly: 36
    // - 29 = 7.
    n.descent = n.height - n.ascent;
    n.internalLeading = scale(tm.internalLeading);
    n.externalLeading = scale(tm.externalLeading);
    n.aveCharWidth = scale(tm.aveCharWidth);
    n.maxCharWidth = scale(tm.maxCharWidth);
    NEWTEXTMETRICEXA &ntm = f.enumMetrics;
    // The cast relies on NEWTEXTMETRICA starting with the same fields, in the same order and
    // widths, as TEXTMETRICA. The ntm fields that follow are set separately.
    ToTextMetricA(n, reinterpret_cast<TEXTMETRICA *>(&ntm.ntmTm));
    ntm.ntmTm.ntmFlags = f.ntmFlags;
    // These three stay in font design units, unlike the pixel values beside them.
    ntm.ntmTm.ntmSizeEM = UINT(em);
    ntm.ntmTm.ntmCellHeight = UINT(cell);
    ntm.ntmTm.ntmAvgWidth = UINT(t.avgCharWidth);
    ntm.ntmFontSig = f.signature;
    ENUMLOGFONTEXA &elf = f.enumFont;
    LOGFONTA &lf = elf.elfLogFont;
    lf.lfHeight = n.height;
    lf.lfWidth = n.aveCharWidth;
    lf.lfWeight = n.weight;
    lf.lfItalic = n.italic;
    lf.lfOutPrecision = 3;   // OUT_STROKE_PRECIS
    lf.lfClipPrecision = 2;  // CLIP_STROKE_PRECIS
    lf.lfQuality = 1;        // DRAFT_QUALITY
    // In text metrics the low bit set means variable pitch, while a LOGFONT uses 1 for fixed and 2
    // for variable. Keeping that bit and the family and adding 1 converts between them: 0x27
    // becomes 0x22 and 0x36 becomes 0x31.
    lf.lfPitchAndFamily = BYTE((n.pitchAndFamily & 0xf1) + 1);
    std::strncpy(lf.lfFaceName, f.family.c_str(), LF_FACESIZE - 1);
    std::strncpy(reinterpret_cast<char *>(elf.elfFullName), f.fullName.c_str(), LF_FULLFACESIZE - 1);
    std::strncpy(reinterpret_cast<char *>(elf.elfStyle), f.style.c_str(), LF_FACESIZE - 1);
}

int StyleOrder(const FontFace *f)
{
    // The mask removes NTM_PS_OPENTYPE, so outline format doesn't affect the order. Odd mixtures
    // such as regular with italic fall to the default and sort last.
    switch (f->ntmFlags & (NTM_REGULAR | NTM_BOLD | NTM_ITALIC)) {
    case NTM_REGULAR: return 0;
    case NTM_BOLD: return 1;
    case NTM_ITALIC: return 2;
    case NTM_BOLD | NTM_ITALIC: return 3;
    default: return 9999;
    }
}

// Windows lists its default sans, fixed and serif families first.
int FamilyPriority(const std::string &folded, const std::string defaults[3])
{
    // An empty default means that no candidate of that group is installed. The name must already
    // be folded, as the defaults are lower case.
    for (int i = 0; i < 3; i++)
        if (!defaults[i].empty() && folded == defaults[i])
            return i;
    return 3;
}

std::vector<std::pair<std::string, int>> ListFontFiles()
{
    std::vector<std::pair<std::string, int>> files;
    // Without fontconfig the list is empty, and the catalogue is built with no faces.
    if (!FcInit())
        return files;
    // A pattern with no properties matches every font. The object set limits the answer to the
    // four properties read below.
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_SCALABLE, nullptr);
    FcFontSet *set = FcFontList(nullptr, pattern, objects);
    if (set) {
        for (int i = 0; i < set->nfont; i++) {
            FcChar8 *file = nullptr, *format = nullptr;
            FcBool scalable = FcFalse;
            int index = 0;
            // The returned strings belong to the font set, so the path is copied into files before
            // the set is destroyed.
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            if (FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch ||
                !std::strcmp(reinterpret_cast<char *>(format), "Type 1"))
                continue;
            if (FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
                continue;
            // The result is ignored on purpose of the default: a pattern with no index keeps 0,
            // the first face in the file.
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            // The low 16 bits number the face within the file and the high bits a named instance,
            // so 0x10000 is skipped and 2, the third face of a collection, is kept.
            if (index >> 16)
                continue;  // named instances of variable fonts
            files.emplace_back(reinterpret_cast<char *>(file), index);
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // fontconfig's order depends on its caches; sort for a fixed order.
    std::sort(files.begin(), files.end());
    return files;
}

// Builds a complete catalogue before anyone can see it. Families and the full name map store
// pointers into catalog->faces, so that vector must not grow or move once they are filled.
FontCatalog *LoadCatalog()
{
    auto *catalog = new FontCatalog;
    FT_Library library = FontLibrary();
    std::vector<std::pair<std::string, int>> files = ListFontFiles();
    catalog->faces.reserve(files.size());
    {
        // Opening and closing faces changes the shared FreeType library, so the lock covers both.
        // A caller that already holds it must not be the one to trigger a load.
        std::lock_guard<std::mutex> lock(LibraryMutex());
        for (const auto &entry : files) {
            std::shared_ptr<MappedFile> mapped = MapFontFile(entry.first);
            FT_Face face = nullptr;
            // FreeType reads the mapped bytes in place, so mapped has to live until FT_Done_Face.
            // A missing library or an unreadable file skips the entry without failing the load.
            if (!library || !mapped ||
                FT_New_Memory_Face(library, mapped->data, FT_Long(mapped->size), entry.second, &face))
                continue;
            FontFace record;
            if (ReadFace(face, entry.first, entry.second, record))
                catalog->faces.push_back(std::move(record));
            FT_Done_Face(face);
        }
    }
    for (FontFace &f : catalog->faces)
        FillEnumData(f);

    // Families, each face once (the first file of a full name wins).
    std::unordered_map<std::string, size_t> byName;
    // The key joins folded family and folded full name with a newline, so the two parts can't run
    // together. Paths were sorted, so which duplicate comes first is fixed.
    std::set<std::string> fullNames;
    std::vector<FontFamily> families;
    for (const FontFace &f : catalog->faces) {
        std::string folded = FoldFaceName(f.family.c_str());
        if (!fullNames.insert(folded + "\n" + FoldFaceName(f.fullName.c_str())).second)
            continue;
        auto it = byName.find(folded);
        // A new family takes the spelling of its first face, and its index is recorded before the
        // push makes it valid.
        if (it == byName.end()) {
            it = byName.emplace(folded, families.size()).first;
            families.push_back(FontFamily{f.family, {}});
        }
        // This reference is taken after any push_back on families, which could have moved the
        // vectors.
        std::vector<const FontFace *> &faces = families[it->second].faces;
        // Inserts before the first face of a higher order, so equal styles keep their arrival
        // order: a second bold added to orders 0, 1, 3 gives 0, 1, 1, 3.
        auto at = std::find_if(faces.begin(), faces.end(),
                               [&](const FontFace *other) { return StyleOrder(&f) < StyleOrder(other); });
        faces.insert(at, &f);
    }
    static const char *const lists[3][3] = {{"arial", "liberation sans", "bitstream vera sans"},
                                            {"courier new", "liberation mono", "bitstream vera sans mono"},
                                            {"times new roman", "liberation serif", "bitstream vera serif"}};
    std::string defaults[3];
    // Takes the first installed name of each row. With no arial but liberation sans present, the
    // sans default is "liberation sans".
    for (int i = 0; i < 3; i++)
        for (const char *name : lists[i])
            if (byName.count(name)) {
                defaults[i] = name;
                break;
            }
    // Sorting these pairs puts the defaults first, as priorities 0 to 2, and the remaining
    // families after them by folded name.
    std::vector<std::pair<std::pair<int, std::string>, size_t>> order;
    for (const auto &entry : byName)
        order.push_back({{FamilyPriority(entry.first, defaults), entry.first}, entry.second});
    std::sort(order.begin(), order.end());
    for (const auto &entry : order) {
        // The size is read before the push, so it is the index the family is about to get.
        catalog->familyByName[entry.first.second] = catalog->families.size();
        catalog->families.push_back(std::move(families[entry.second]));
    }
    // emplace keeps an existing entry, so when two families share a full name, the family listed
    // first owns it.
    for (const FontFamily &family : catalog->families)
        for (const FontFace *face : family.faces)
            catalog->faceByFullName.emplace(FoldFaceName(face->fullName.c_str()), face);
    return catalog;
}

}  // namespace

// Makes the key used by all the lookup maps, so stored and requested names must both go through
// here. A null name becomes an empty string, and only ASCII letters are lowered, whatever the
// locale.
std::string FoldFaceName(const char *name)
{
    // Windows compares face names over their first 31 characters only.
    std::string out(name ? name : "");
    if (out.size() > LF_FACESIZE - 1)
        out.resize(LF_FACESIZE - 1);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

const FontFamily *FontCatalog::FindFamily(const char *name) const
{
    // Null or empty names find nothing, since ReadFace admits no face with an empty family.
    auto it = familyByName.find(FoldFaceName(name));
    return it == familyByName.end() ? nullptr : &families[it->second];
}

const FontFace *FontCatalog::FindFullName(const char *name) const
{
    auto it = faceByFullName.find(FoldFaceName(name));
    return it == faceByFullName.end() ? nullptr : it->second;
}

namespace {
// Serialises building and replacing the catalogue. It is held while LoadCatalog takes the library
// lock, so the two must not be taken in the opposite order.
std::mutex gCatalogMutex;
std::atomic<const FontCatalog *> gCatalog{nullptr};
}  // namespace

// Builds the catalogue on first use. Later calls take the lock-free path, where the acquire load
// pairs with the release store so that a thread seeing the pointer also sees the finished
// contents.
const FontCatalog &Catalog()
{
    // Never freed: fonts and instances point into it.
    if (const FontCatalog *catalog = gCatalog.load(std::memory_order_acquire))
        return *catalog;
    std::lock_guard<std::mutex> lock(gCatalogMutex);
    // Checked again under the lock, as another thread may have built the catalogue while this one
    // waited.
    if (!gCatalog.load(std::memory_order_relaxed))
        gCatalog.store(LoadCatalog(), std::memory_order_release);
    return *gCatalog.load(std::memory_order_relaxed);
}

void ReloadCatalog()
{
    std::lock_guard<std::mutex> lock(gCatalogMutex);
    // Fontconfig has to reread its configuration before the new list is made. Readers keep getting
    // the old catalogue until the store, and references they hold stay valid because it isn't
    // deleted.
    FcInitReinitialize();
    gCatalog.store(LoadCatalog(), std::memory_order_release);
}

// Asks fontconfig once per catalogue and kind, with which from 0 to 2. A reload makes a new
// catalogue with its own flags and so asks again.
const std::vector<std::string> &FontCatalog::GenericFamilies(int which) const
{
    std::call_once(genericOnce[which], [this, which] {
        static const char *const names[3] = {"monospace", "serif", "sans"};
        FcPattern *pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(names[which]));
        FcPatternAddString(pattern, FC_NAMELANG, reinterpret_cast<const FcChar8 *>("en-us"));
        // Both substitutions have to run before the match: they apply the configured aliases and
        // fill in the defaults that matching relies on.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern *match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (match) {
            FcChar8 *family = nullptr;
            // A font may carry several family names, so the index rises until none is left. They
            // are copied because match owns the strings.
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; i++)
                generic[which].push_back(reinterpret_cast<char *>(family));
            FcPatternDestroy(match);
        }
    });
    return generic[which];
}

}  // namespace znvgdi
