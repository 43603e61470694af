// sfnt_layout.h - where the fields that the font list and the vertical
// forms read sit in an sfnt file (OpenType / TrueType), as byte offsets
// from the start of their table or record. All fields are big-endian.
#ifndef ZNVGDI_SFNT_LAYOUT_H
#define ZNVGDI_SFNT_LAYOUT_H

#include <cstddef>
#include <cstdint>

namespace znvgdi {
namespace sfnt {

// The collection header ('ttcf') before the faces' table directories.
namespace ttc {
constexpr size_t kTag = 0;
constexpr size_t kNumFonts = 8;
constexpr size_t kOffsets = 12;  // uint32 a face
}  // namespace ttc

// A face's table directory and its records.
namespace directory {
constexpr size_t kVersion = 0;
constexpr size_t kNumTables = 4;
constexpr size_t kRecords = 12;
constexpr size_t kRecordSize = 16;
constexpr size_t kRecordTag = 0;
constexpr size_t kRecordOffset = 8;
constexpr size_t kRecordLength = 12;
}  // namespace directory

namespace head {
constexpr size_t kUnitsPerEm = 18;
constexpr size_t kXMin = 36;
constexpr size_t kXMax = 40;
constexpr size_t kMinimumSize = 54;
}  // namespace head

namespace hhea {
constexpr size_t kAscender = 4;
constexpr size_t kDescender = 6;
constexpr size_t kLineGap = 8;
constexpr size_t kMinimumSize = 36;
}  // namespace hhea

namespace os2 {
constexpr size_t kVersion = 0;
constexpr size_t kAvgCharWidth = 2;
constexpr size_t kWeightClass = 4;
constexpr size_t kPanose = 32;  // 10 bytes
constexpr size_t kPanoseSize = 10;
constexpr size_t kUnicodeRange = 42;  // 4 uint32
constexpr size_t kSelection = 62;
constexpr size_t kFirstCharIndex = 64;
constexpr size_t kLastCharIndex = 66;
constexpr size_t kMinimumSize = 68;  // through the last character
constexpr size_t kWinAscent = 74;
constexpr size_t kWinDescent = 76;
constexpr size_t kCodePageRange = 78;  // 2 uint32, from version 1 on
constexpr size_t kCodePageRangeEnd = 86;
// Bits of the selection field.
constexpr unsigned kSelectionItalic = 1u << 0;
constexpr unsigned kSelectionBold = 1u << 5;
constexpr unsigned kSelectionRegular = 1u << 6;
constexpr unsigned kSelectionOblique = 1u << 9;
}  // namespace os2

namespace post {
constexpr size_t kIsFixedPitch = 12;
constexpr size_t kMinimumSize = 16;
}  // namespace post

namespace name {
constexpr size_t kCount = 2;
constexpr size_t kStorageOffset = 4;
constexpr size_t kRecords = 6;
constexpr size_t kRecordSize = 12;
constexpr size_t kPlatformId = 0;
constexpr size_t kEncodingId = 2;
constexpr size_t kLanguageId = 4;
constexpr size_t kNameId = 6;
constexpr size_t kLength = 8;
constexpr size_t kOffset = 10;
}  // namespace name

namespace cmap {
constexpr size_t kNumTables = 2;
constexpr size_t kRecords = 4;
constexpr size_t kRecordSize = 8;
constexpr size_t kPlatformId = 0;
constexpr size_t kEncodingId = 2;
}  // namespace cmap

namespace vdmx {
constexpr size_t kNumRatios = 4;
constexpr size_t kRatios = 6;
constexpr size_t kRatioSize = 4;        // charset, x, start and end y ratio
constexpr size_t kGroupHeaderSize = 4;  // recs, startsz, endsz
constexpr size_t kGroupStart = 2;
constexpr size_t kGroupEnd = 3;
constexpr size_t kRecordSize = 6;  // yPelHeight, yMax, yMin
constexpr size_t kRecordYMax = 2;
constexpr size_t kRecordYMin = 4;
}  // namespace vdmx

// The glyph substitution table and the layout lists it points to. Offsets
// stored in a list or record count from the start of that list or record's
// table, except where noted.
namespace gsub {
constexpr size_t kScriptList = 4;
constexpr size_t kFeatureList = 6;
constexpr size_t kLookupList = 8;
}  // namespace gsub

// An array of uint16 glyphs, indices or offsets.
constexpr size_t kUint16Size = 2;

namespace script_list {
constexpr size_t kCount = 0;
constexpr size_t kRecords = 2;
constexpr size_t kRecordSize = 6;
constexpr size_t kRecordTag = 0;
constexpr size_t kRecordOffset = 4;  // from the script list
}  // namespace script_list

namespace script {
constexpr size_t kDefaultLangSys = 0;  // from the script; 0 when it has none
}  // namespace script

namespace lang_sys {
constexpr size_t kFeatureCount = 4;
constexpr size_t kFeatureIndices = 6;  // uint16 each
}  // namespace lang_sys

namespace feature_list {
constexpr size_t kRecords = 2;
constexpr size_t kRecordSize = 6;
constexpr size_t kRecordTag = 0;
constexpr size_t kRecordOffset = 4;  // from the feature list
}  // namespace feature_list

namespace feature {
constexpr size_t kLookupCount = 2;
constexpr size_t kLookupIndices = 4;  // uint16 each
}  // namespace feature

namespace lookup_list {
constexpr size_t kCount = 0;
constexpr size_t kOffsets = 2;  // uint16 each, from the lookup list
}  // namespace lookup_list

namespace lookup {
constexpr size_t kType = 0;
constexpr size_t kSubtableCount = 4;
constexpr size_t kSubtables = 6;  // uint16 each, from the lookup
constexpr uint16_t kTypeSingle = 1;
constexpr uint16_t kTypeExtension = 7;
}  // namespace lookup

// An extension subtable: the real subtable lies further on.
namespace extension {
constexpr size_t kFormat = 0;
constexpr size_t kType = 2;
constexpr size_t kOffset = 4;  // uint32, from the extension subtable
}  // namespace extension

namespace coverage {
constexpr size_t kFormat = 0;
constexpr size_t kCount = 2;   // glyphs (format 1) or ranges (format 2)
constexpr size_t kGlyphs = 4;  // format 1: uint16 each
constexpr size_t kRanges = 4;  // format 2
constexpr size_t kRangeSize = 6;
constexpr size_t kRangeFirst = 0;
constexpr size_t kRangeLast = 2;
constexpr size_t kRangeStartIndex = 4;
}  // namespace coverage

namespace single_subst {
constexpr size_t kFormat = 0;
constexpr size_t kCoverage = 2;     // from the subtable
constexpr size_t kDelta = 4;        // format 1
constexpr size_t kCount = 4;        // format 2
constexpr size_t kSubstitutes = 6;  // format 2: uint16 each
}  // namespace single_subst

}  // namespace sfnt
}  // namespace znvgdi

#endif  // ZNVGDI_SFNT_LAYOUT_H
