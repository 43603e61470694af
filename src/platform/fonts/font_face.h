// font_face.h - the installed fonts: one record per font file face, read
// once per process from fontconfig's list and the fonts' own tables.
#ifndef ZNVGDI_FONT_FACE_H
#define ZNVGDI_FONT_FACE_H

#include <znvgdi.h>

#include <cstdint>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace znvgdi {

// What the font's tables say, in font units, as the metrics need them.
struct FaceTables {
    int unitsPerEm = 2048;
    int winAscent = 0, winDescent = 0;  // OS/2 (descent made positive)
    int hheaAscender = 0, hheaDescender = 0, hheaLineGap = 0;
    int avgCharWidth = 0;
    int weightClass = 400;
    int firstChar = 0, lastChar = 0;  // OS/2 usFirst/LastCharIndex
    uint8_t panose[10] = {};
    uint16_t os2Version = 0;
    int bboxXMin = 0, bboxXMax = 0;               // head
    bool fixedWidth = false;                      // FreeType's fixed-width flag
    bool styleBold = false, styleItalic = false;  // FreeType's style flags
    bool symbolCharmap = false;
    bool postscriptOutlines = false;  // a CFF table
    // VDMX: the group for a 1:1 aspect, as (ppem, yMax, yMin) rows.
    struct VdmxRow {
        int ppem, yMax, yMin;
    };
    std::vector<VdmxRow> vdmx;
    int vdmxStart = 0, vdmxEnd = 0;
    bool hasVdmx = false;
};

// One face of one font file.
struct FontFace {
    std::string file;
    int index = 0;
    std::string family;    // name table ID 1, as Windows shows it
    std::string style;     // ID 2 ("Book", "Bold", ...)
    std::string fullName;  // ID 4
    // The same names in the language of the process's locale, where the
    // font has them (empty otherwise): what Windows shows on such a system.
    std::string localFamily, localStyle, localFullName;
    const std::string &shownFamily() const { return localFamily.empty() ? family : localFamily; }
    const std::string &shownFullName() const { return localFullName.empty() ? fullName : localFullName; }
    // A second family name, that enumeration by name and the face name of a
    // font made by it answer to (empty: none).
    std::string aliasFamily;
    DWORD ntmFlags = 0;  // NTM_ITALIC, NTM_BOLD, NTM_REGULAR, NTM_PS_OPENTYPE
    FONTSIGNATURE signature{};
    FaceTables tables;
    bool italic() const { return ntmFlags & NTM_ITALIC; }
    bool bold() const { return ntmFlags & NTM_BOLD; }
    // What enumeration reports for the face (charset and script set per report).
    ENUMLOGFONTEXA enumFont{};
    NEWTEXTMETRICEXA enumMetrics{};
};

struct FontFamily {
    std::string name;
    std::vector<const FontFace *> faces;  // regular first, then bold, italic, bold italic
    // The vertical twin of a family ("@" and its name): the same faces,
    // their glyphs turned for vertical writing.
    bool vertical = false;
};

// fontconfig's generic families, as GenericFamilies asks for them.
enum class GenericFamily { Monospace = 0, Serif = 1, Sans = 2 };

// The installed fonts in the order that enumeration reports them: the
// families, then the vertical ones.
struct FontCatalog {
    std::vector<FontFace> faces;
    std::vector<FontFamily> families;
    std::unordered_map<std::string, size_t> familyByName;  // lower-cased name -> family
    // Full names as the faces show them (localised where they are).
    std::unordered_map<std::string, const FontFace *> faceByFullName;             // lower-cased
    std::unordered_map<std::string, std::vector<const FontFace *>> facesByAlias;  // lower-cased
    const FontFamily *FindFamily(const char *name) const;
    const FontFace *FindFullName(const char *name) const;
    // The faces known by `name` as their second family name (null: none).
    const std::vector<const FontFace *> *FindAlias(const char *name) const;
    // fontconfig's families for a generic family, asked once; empty, and
    // asked again next time, while memory is short.
    const std::vector<std::string> &GenericFamilies(GenericFamily family) const;
    mutable std::mutex genericMutex;
    mutable std::atomic<bool> genericRead[3] = {};
    mutable std::vector<std::string> generic[3];  // fixed once read
};

// The process's catalog, loaded on first use (thread-safe). Fonts keep
// the catalog they were made from, as their faces point into it.
std::shared_ptr<const FontCatalog> Catalog();
// Which catalog the next Catalog() gives: the number changes whenever the
// catalog is made, made again or dropped. Makes it when there is none.
uint64_t CatalogGeneration();
// Reads fontconfig afresh; earlier catalogs live on while fonts use them.
void ReloadCatalog();
// Drops the catalog after a font file was added or removed: the next
// use lists the fonts again, with fontconfig's list as it stands.
void ForgetCatalog();

// A face name as Windows compares it: ASCII letters lower-cased, cut to
// 31 characters.
std::string FoldFaceName(const char *name);

}  // namespace znvgdi

#endif  // ZNVGDI_FONT_FACE_H
