// font_face.cpp - the catalog of installed fonts, from fontconfig's list
// and each face's name, OS/2, hhea and head tables, named and ordered as
// Windows (wine) names and orders them.
#include "font_face.h"
#include "font_engine_state.h"

#include "codepage.h"
#include "memory_short.h"

#include "font_config.h"
#include "font_library.h"
#include "font_metrics.h"
#include "font_resources.h"
#include "font_sfnt.h"
#include "font_vertical.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

namespace znvgdi {
namespace {

// What enumeration reports: metrics at the em size, brought to 32 pixels.
void FillEnumData(FontFace &f)
{
    const FaceTables &t = f.tables;
    // Metrics are measured at a pixel size that is a whole multiple of the em, so they divide back
    // to font units exactly. An em of 2048 is loaded at 4096, a factor of 2; 4096 % 1000 leaves
    // 96, so an em of 1000 is loaded at 1000, a factor of 1.
    LONG em = t.unitsPerEm;
    LONG loaded = (4096 % em == 0) ? 4096 : em;
    PixelSize size;
    size.ppem = loaded;  // far beyond any VDMX row
    FaceMetrics tm = MetricsAt(t, size, false, false);
    tm.charSet = ANSI_CHARSET;
    LONG cell = tm.height / (loaded / em);
    FaceMetrics n = tm;
    // The cell height is scaled first and the other values follow its rounded result, not the
    // plain 32/em ratio. With an em of 2048 and a cell of 2355, 32 * 2355 / 2048 is about 36.8, so
    // the height is 37 and the rest scale by 37 / tm.height.
    n.height = RoundMulDiv(32, cell, em);
    auto scale = [&](LONG v) { return LONG(RoundMulDiv(n.height, v, tm.height)); };
    n.ascent = scale(tm.ascent);
    // Taken by subtraction, not scaled, so that ascent and descent still add up to the height
    // after rounding.
    n.descent = n.height - n.ascent;
    n.internalLeading = scale(tm.internalLeading);
    n.externalLeading = scale(tm.externalLeading);
    n.aveCharWidth = scale(tm.aveCharWidth);
    n.maxCharWidth = scale(tm.maxCharWidth);
    NEWTEXTMETRICEXA &ntm = f.enumMetrics;
    // The cast works because NEWTEXTMETRICA starts with the same fields as TEXTMETRICA; the ntm
    // fields after them are filled in below. Those sizes stay in font units, unlike the scaled
    // ones.
    ToTextMetricA(n, reinterpret_cast<TEXTMETRICA *>(&ntm.ntmTm));
    ntm.ntmTm.ntmFlags = f.ntmFlags;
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
    // The low bit of a text metric's pitch is set for variable pitch, while LOGFONT uses 1 for
    // fixed and 2 for variable. Adding 1 turns one into the other and leaves the family bits
    // alone: 0x21 becomes 0x22, 0x20 becomes 0x21.
    lf.lfPitchAndFamily = BYTE((n.pitchAndFamily & 0xf1) + 1);
    const std::string &full = f.localFullName.empty() ? f.fullName : f.localFullName;
    const std::string &style = f.localStyle.empty() ? f.style : f.localStyle;
    // The copies stop one byte short of each field, and enumFont starts zeroed, so a name that is
    // cut still ends in a zero.
    std::strncpy(lf.lfFaceName, f.shownFamily().c_str(), LF_FACESIZE - 1);
    std::strncpy(reinterpret_cast<char *>(elf.elfFullName), full.c_str(), LF_FULLFACESIZE - 1);
    std::strncpy(reinterpret_cast<char *>(elf.elfStyle), style.c_str(), LF_FACESIZE - 1);
}

int StyleOrder(const FontFace *f)
{
    // Gives the order of faces within a family. Flags that fit none of the four styles, such as
    // none set at all, sort last.
    switch (f->ntmFlags & (NTM_REGULAR | NTM_BOLD | NTM_ITALIC)) {
    case NTM_REGULAR: return 0;
    case NTM_BOLD: return 1;
    case NTM_ITALIC: return 2;
    case NTM_BOLD | NTM_ITALIC: return 3;
    default: return 9999;
    }
}

// The families that Windows lists first, in this order: its default sans,
// fixed and serif families. Each is the first of its candidates that is
// installed, else the first family of fontconfig's choice for its generic
// family.
struct DefaultFamily {
    const char *candidates[3];  // folded names
    GenericFamily generic;
};
const DefaultFamily kDefaultFamilies[] = {
    {{"arial", "liberation sans", "bitstream vera sans"}, GenericFamily::Sans},
    {{"courier new", "liberation mono", "bitstream vera sans mono"}, GenericFamily::Monospace},
    {{"times new roman", "liberation serif", "bitstream vera serif"}, GenericFamily::Serif},
};
constexpr size_t kDefaultCount = sizeof kDefaultFamilies / sizeof kDefaultFamilies[0];

// The chosen default families, folded; empty where none is installed.
using DefaultNames = std::array<std::string, kDefaultCount>;

// Where a family goes among the defaults: its place, or after them all.
size_t FamilyPriority(const std::string &folded, const DefaultNames &defaults)
{
    for (size_t i = 0; i < kDefaultCount; i++)
        if (!defaults[i].empty() && folded == defaults[i])
            return i;
    return kDefaultCount;
}

std::vector<FontFile> ListInstalledFiles()
{
    std::vector<FontFile> files;
    const HeldFontConfig config = FontConfigForList();
    if (!config) {
        NoteMemoryShort();  // fontconfig fails here only for memory
        return files;
    }
    // Held so that a refused allocation below lets go of them too.
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), &FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_SCALABLE, nullptr), &FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> set(
        pattern && objects ? FcFontList(config.get(), pattern.get(), objects.get()) : nullptr, &FcFontSetDestroy);
    if (!set) {
        NoteMemoryShort();  // an empty list is a set of no fonts, not null
        return files;
    }
    for (int i = 0; i < set->nfont; i++) {
        FcChar8 *file = nullptr, *format = nullptr;
        FcBool scalable = FcFalse;
        int index = 0;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        if (FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            !std::strcmp(reinterpret_cast<char *>(format), "Type 1"))
            continue;
        if (FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
            continue;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        if (index >> 16)
            continue;  // named instances of variable fonts
        files.push_back(FontFile{reinterpret_cast<char *>(file), index});
    }
    // fontconfig's order depends on its caches; sort for a fixed order.
    std::sort(files.begin(), files.end());
    return files;
}

// Every face to read: the installed files, then the added ones, so that an
// installed face keeps its file.
std::vector<FontFile> ListCatalogFiles()
{
    std::vector<FontFile> files = ListInstalledFiles();
    const std::vector<FontFile> added = PrivateFontFiles();
    files.insert(files.end(), added.begin(), added.end());
    return files;
}

// Reads each file's face into the catalog, with what enumeration reports
// of it; a face that cannot be read is left out.
void ReadFaces(const std::vector<FontFile> &files, FontCatalog *catalog)
{
    catalog->faces.reserve(files.size());
    // The faces of one collection follow each other: its image is read once.
    std::shared_ptr<ScanImage> image;
    const std::string *imagePath = nullptr;
    for (const FontFile &file : files) {
        if (!imagePath || *imagePath != file.path) {
            image = ReadScanImage(file.path);
            imagePath = &file.path;
        }
        FontFace record;
        if (image && ReadSfntFace(*image, file.index, record)) {
            record.file = file.path;
            catalog->faces.push_back(std::move(record));
        }
    }
    for (FontFace &f : catalog->faces)
        FillEnumData(f);
}

// The families in the order their first faces came, each face once (the
// first file of a full name wins), each family's faces in style order.
struct FamilyGroups {
    std::vector<FontFamily> families;
    std::unordered_map<std::string, size_t> byName;  // folded name -> families index
};

FamilyGroups GroupFamilies(const FontCatalog &catalog)
{
    FamilyGroups groups;
    std::set<std::string> fullNames;
    for (const FontFace &f : catalog.faces) {
        std::string folded = FoldFaceName(f.family.c_str());
        if (!fullNames.insert(folded + "\n" + FoldFaceName(f.fullName.c_str())).second)
            continue;
        auto it = groups.byName.find(folded);
        if (it == groups.byName.end()) {
            it = groups.byName.emplace(folded, groups.families.size()).first;
            groups.families.push_back(FontFamily{f.family, {}});
        }
        std::vector<const FontFace *> &faces = groups.families[it->second].faces;
        auto at = std::find_if(faces.begin(), faces.end(),
                               [&](const FontFace *other) { return StyleOrder(&f) < StyleOrder(other); });
        faces.insert(at, &f);
    }
    return groups;
}

DefaultNames ChooseDefaults(const FontCatalog &catalog, const FamilyGroups &groups)
{
    DefaultNames defaults;
    for (size_t i = 0; i < kDefaultCount; i++) {
        for (const char *name : kDefaultFamilies[i].candidates)
            if (groups.byName.count(name)) {
                defaults[i] = name;
                break;
            }
        if (defaults[i].empty()) {
            const std::vector<std::string> &generic = catalog.GenericFamilies(kDefaultFamilies[i].generic);
            if (!generic.empty() && groups.byName.count(FoldFaceName(generic[0].c_str())))
                defaults[i] = FoldFaceName(generic[0].c_str());
        }
    }
    return defaults;
}

// A family's name as the order compares it: the name it shows (localised
// where the locale has one), folded, as Unicode text.
std::u16string OrderKey(const std::string &name)
{
    std::string folded = FoldFaceName(name.c_str());
    std::u16string wide(folded.size() + 1, u'\0');
    int n = MultiByteToWideChar(CP_ACP, 0, folded.c_str(), -1, reinterpret_cast<WCHAR *>(&wide[0]), int(wide.size()));
    wide.resize(n > 0 ? size_t(n - 1) : 0);
    return wide;
}

// Where a family goes in the list: the defaults first, then by the names
// the families show, compared as Unicode text (under 932 "IPA Pゴシック"
// comes before "IPAゴシック", as in wine).
struct FamilyPlace {
    size_t priority;
    std::u16string shown;
    std::string folded;
    size_t family;  // FamilyGroups index
    bool operator<(const FamilyPlace &o) const
    {
        if (priority != o.priority)
            return priority < o.priority;
        if (shown != o.shown)
            return shown < o.shown;
        return folded < o.folded;
    }
};

void OrderFamilies(FamilyGroups &groups, const DefaultNames &defaults, FontCatalog *catalog)
{
    std::vector<FamilyPlace> order;
    for (const auto &entry : groups.byName)
        order.push_back({FamilyPriority(entry.first, defaults),
                         OrderKey(groups.families[entry.second].faces.front()->shownFamily()), entry.first,
                         entry.second});
    std::sort(order.begin(), order.end());
    for (const FamilyPlace &place : order) {
        catalog->familyByName[place.folded] = catalog->families.size();
        catalog->families.push_back(std::move(groups.families[place.family]));
    }
}

// After the families their vertical twins ("@" and the name: the faces
// that have vertical forms), by the names they show.
struct VerticalTwin {
    std::u16string shown;
    FontFamily family;
};

void AddVerticalTwins(FontCatalog *catalog)
{
    std::vector<VerticalTwin> twins;
    for (const FontFamily &family : catalog->families) {
        FontFamily twin{"@" + family.name, {}, true};
        for (const FontFace *face : family.faces)
            if (HasVerticalFamily(*face))
                twin.faces.push_back(face);
        if (!twin.faces.empty())
            twins.push_back(VerticalTwin{OrderKey(twin.faces.front()->shownFamily()), std::move(twin)});
    }
    std::stable_sort(twins.begin(), twins.end(),
                     [](const VerticalTwin &a, const VerticalTwin &b) { return a.shown < b.shown; });
    for (VerticalTwin &twin : twins) {
        catalog->familyByName.emplace(FoldFaceName(twin.family.name.c_str()), catalog->families.size());
        catalog->families.push_back(std::move(twin.family));
    }
}

// The other names that find a face or family: full names, localised family
// names and second family names.
void IndexOtherNames(FontCatalog *catalog)
{
    for (const FontFamily &family : catalog->families)
        for (const FontFace *face : family.faces) {
            const std::string prefix = family.vertical ? "@" : "";
            // A full name counts only as the face shows it: under 949
            // "NanumGothicBold" names no face, "나눔고딕 Bold" does (wine).
            if (!family.vertical)
                catalog->faceByFullName.emplace(FoldFaceName(face->shownFullName().c_str()), face);
            // Localised names find the same family.
            if (!face->localFamily.empty())
                catalog->familyByName.emplace(FoldFaceName((prefix + face->localFamily).c_str()),
                                              catalog->familyByName[FoldFaceName(family.name.c_str())]);
            if (!face->aliasFamily.empty() && !family.vertical)
                catalog->facesByAlias[FoldFaceName(face->aliasFamily.c_str())].push_back(face);
        }
}

// Throws std::bad_alloc when memory ran short on the way, so that no
// catalog lacking a face that could not be read then is ever kept.
std::shared_ptr<const FontCatalog> LoadCatalog()
{
    const MemoryWatch watch;
    auto catalog = std::make_shared<FontCatalog>();
    ReadFaces(ListCatalogFiles(), catalog.get());
    FamilyGroups groups = GroupFamilies(*catalog);
    const DefaultNames defaults = ChooseDefaults(*catalog, groups);
    OrderFamilies(groups, defaults, catalog.get());
    AddVerticalTwins(catalog.get());
    IndexOtherNames(catalog.get());
    if (watch.Short())
        throw std::bad_alloc();
    return catalog;
}

}  // namespace

// Both the stored keys and the names looked up go through here, so a change to the folding applies
// to both sides. Null folds to the empty string, and bytes outside A to Z are kept as they are.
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

// Finds English, localised and "@" names alike; null when unknown. The pointer is valid as long as
// the catalog lives.
const FontFamily *FontCatalog::FindFamily(const char *name) const
{
    auto it = familyByName.find(FoldFaceName(name));
    return it == familyByName.end() ? nullptr : &families[it->second];
}

const FontFace *FontCatalog::FindFullName(const char *name) const
{
    auto it = faceByFullName.find(FoldFaceName(name));
    return it == faceByFullName.end() ? nullptr : it->second;
}

const std::vector<const FontFace *> *FontCatalog::FindAlias(const char *name) const
{
    if (facesByAlias.empty())
        return nullptr;
    auto it = facesByAlias.find(FoldFaceName(name));
    return it == facesByAlias.end() ? nullptr : &it->second;
}

namespace {
// The installed faces, in the font engine's state (font_engine_state.h).
std::mutex &CatalogMutex()
{
    return Engine().catalogMutex;
}
std::shared_ptr<const FontCatalog> &CurrentCatalog()
{
    // guarded by CatalogMutex()
    return Engine().catalog;
}
// Steps whenever the catalog is made, made again or dropped, and never goes
// back, not even when the engine is reset: even (and not 0) while there is
// a catalog, odd or 0 while there is none, so that a reader who finds an
// even number needs no lock. Written with CatalogMutex() held.
std::atomic<uint64_t> gCatalogGeneration{0};

void StepGeneration(bool present)
{
    const uint64_t now = gCatalogGeneration.load(std::memory_order_relaxed);
    uint64_t next = now + 1;
    if ((next % 2 == 0) != present)
        ++next;
    gCatalogGeneration.store(next, std::memory_order_release);
}
}  // namespace

std::shared_ptr<const FontCatalog> Catalog()
{
    std::lock_guard<std::mutex> lock(CatalogMutex());
    if (!CurrentCatalog()) {
        CurrentCatalog() = LoadCatalog();
        StepGeneration(true);
    }
    return CurrentCatalog();
}

uint64_t CatalogGeneration()
{
    const uint64_t known = gCatalogGeneration.load(std::memory_order_acquire);
    if (known != 0 && known % 2 == 0)
        return known;
    std::lock_guard<std::mutex> lock(CatalogMutex());
    if (!CurrentCatalog()) {
        CurrentCatalog() = LoadCatalog();
        StepGeneration(true);
    }
    return gCatalogGeneration.load(std::memory_order_relaxed);
}

void ReloadCatalog()
{
    std::lock_guard<std::mutex> lock(CatalogMutex());
    ReloadFontConfig();
    CurrentCatalog().reset();
    StepGeneration(false);
    CurrentCatalog() = LoadCatalog();
    StepGeneration(true);
}

void ForgetCatalog()
{
    std::lock_guard<std::mutex> lock(CatalogMutex());
    CurrentCatalog().reset();
    StepGeneration(false);
}

namespace {

const char *LanguageOfCodePage(UINT codePage)
{
    // Null means that no language is added to the pattern, and fontconfig's default then applies.
    switch (codePage) {
    case 932: return "ja";
    case 936: return "zh-cn";
    case 949: return "ko";
    case 950: return "zh-tw";
    default: return nullptr;
    }
}

}  // namespace

const std::vector<std::string> &FontCatalog::GenericFamilies(GenericFamily family) const
{
    static const std::vector<std::string> kNone;
    const int which = int(family);
    if (genericRead[which].load(std::memory_order_acquire))
        return generic[which];
    std::lock_guard<std::mutex> lock(genericMutex);
    if (genericRead[which].load(std::memory_order_relaxed))
        return generic[which];
    static const char *const names[3] = {"monospace", "serif", "sans"};
    const HeldFontConfig config = FontConfig();
    FcPattern *pattern = config ? FcPatternCreate() : nullptr;
    if (!pattern) {
        NoteMemoryShort();
        return kNone;
    }
    const MemoryWatch watch;
    bool asked = FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(names[which])) &&
                 FcPatternAddString(pattern, FC_NAMELANG, reinterpret_cast<const FcChar8 *>("en-us"));
    // Under a double-byte code page the generic family is that script's
    // face, as in wine; otherwise fontconfig's language of the locale.
    if (const char *language = LanguageOfCodePage(GetACP()))
        asked = asked && FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8 *>(language));
    if (!asked)
        NoteMemoryShort();  // a pattern short of a value would match another family
    FcConfigSubstitute(config.get(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern *match = FcFontMatch(config.get(), pattern, &result);
    FcPatternDestroy(pattern);
    std::vector<std::string> families;
    if (match) {
        FcChar8 *family = nullptr;
        try {
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; i++)
                families.push_back(reinterpret_cast<char *>(family));
        } catch (...) {
            FcPatternDestroy(match);
            throw;
        }
        FcPatternDestroy(match);
    } else if (const FcFontSet *system = FcConfigGetFonts(config.get(), FcSetSystem)) {
        if (system->nfont > 0)
            NoteMemoryShort();  // with fonts installed, fontconfig always matches one
    }
    if (watch.Short())
        return kNone;
    generic[which] = std::move(families);
    genericRead[which].store(true, std::memory_order_release);
    return generic[which];
}

}  // namespace znvgdi
