// font_vertical.cpp - vertical families and the vertical glyph forms of
// OpenType fonts (GSUB single substitutions, read straight from the table).
#include "font_vertical.h"

#include "font_face.h"
#include "sfnt_layout.h"

#include <algorithm>

namespace znvgdi {

// Tells from a face's code-page bits whether it gets a vertical family, and turns a GSUB table
// into glyph replacement lists for vertical text. ReadVerticalForms walks from script to default
// language, feature and lookups; for each lookup, ReadLookup, ReadSingle and ReadCoverage gather
// pairs of glyph and replacement. Every read goes through Table, which checks it against the size,
// so a damaged offset ends the walk instead of reading outside. The lists come out sorted by
// glyph, which the binary search in VerticalForm depends on.
bool HasVerticalFamily(const FontFace &face)
{
    // Code-page bits of the Japanese, Chinese (both), Korean and Johab pages.
    constexpr DWORD kEastAsian = 0x1Fu << 17;
    // One set bit among 17 to 21 is enough.
    return (face.signature.fsCsb[0] & kEastAsian) != 0;
}

namespace {

constexpr uint32_t Tag(char a, char b, char c, char d)
{
    // The casts through uint8_t keep a negative char from spreading its sign over the higher
    // bytes. The first letter lands highest, so Tag('v','e','r','t') is 0x76657274, the value U32
    // reads from those four bytes.
    return uint32_t(uint8_t(a)) << 24 | uint32_t(uint8_t(b)) << 16 | uint32_t(uint8_t(c)) << 8 | uint8_t(d);
}

// Big-endian reads that fail past the end instead of reading beyond it.
struct Table {
    const uint8_t *data;
    size_t size;
    bool U16(size_t at, uint16_t *out) const
    {
        // Subtracting after the first test cannot wrap, whereas at + 2 could for a huge offset.
        // With size 10, at 8 passes and at 9 fails.
        if (at > size || size - at < 2)
            return false;
        *out = uint16_t(data[at] << 8 | data[at + 1]);
        return true;
    }
    bool U32(size_t at, uint32_t *out) const
    {
        uint16_t high, low;
        if (!U16(at, &high) || !U16(at + 2, &low))
            return false;
        *out = uint32_t(high) << 16 | low;
        return true;
    }
};

// The glyphs of a coverage table in coverage order.
bool ReadCoverage(const Table &t, size_t at, std::vector<uint16_t> &glyphs)
{
    namespace cov = sfnt::coverage;
    uint16_t format, count;
    if (!t.U16(at + cov::kFormat, &format) || !t.U16(at + cov::kCount, &count))
        return false;
    if (format == 1) {
        // Format 1 lists its glyphs one by one, and the position in the list is the coverage
        // index.
        for (size_t i = 0; i < count; i++) {
            uint16_t g;
            if (!t.U16(at + cov::kGlyphs + sfnt::kUint16Size * i, &g))
                return false;
            glyphs.push_back(g);
        }
        return true;
    }
    if (format != 2)
        return false;
    for (size_t i = 0; i < count; i++) {
        uint16_t first, last, start;
        // The start check compares with glyphs.size(), so `glyphs` must be empty on entry. After a
        // range 10 to 12 starting at index 0, the next range must start at index 3.
        size_t record = at + cov::kRanges + cov::kRangeSize * i;
        // Coverage indices run on from range to range, within 16 bits.
        if (!t.U16(record + cov::kRangeFirst, &first) || !t.U16(record + cov::kRangeLast, &last) ||
            !t.U16(record + cov::kRangeStartIndex, &start) || last < first || start != glyphs.size() ||
            glyphs.size() + (last - first) > 0xFFFF)
            return false;
        // The counter is wider than a glyph id: a 16-bit one would wrap after 0xFFFF and never end
        // a range whose last glyph that is.
        for (uint32_t g = first; g <= last; g++)
            glyphs.push_back(uint16_t(g));
    }
    return true;
}

// One single-substitution subtable, appended to `out`.
bool ReadSingle(const Table &t, size_t at, GlyphSubstitutions &out)
{
    namespace single = sfnt::single_subst;
    uint16_t format, coverage;
    if (!t.U16(at + single::kFormat, &format) || !t.U16(at + single::kCoverage, &coverage))
        return false;
    std::vector<uint16_t> glyphs;
    // The coverage offset counts from the start of the subtable, not of the whole table.
    if (!ReadCoverage(t, at + coverage, glyphs))
        return false;
    if (format == 1) {
        uint16_t delta;
        if (!t.U16(at + single::kDelta, &delta))
            return false;
        // The sum is cut to 16 bits, so a delta can also lower the id: glyph 5 with delta 0xFFFE
        // gives 3.
        for (uint16_t g : glyphs)
            out.emplace_back(g, uint16_t(g + delta));
        return true;
    }
    if (format != 2)
        return false;
    uint16_t count;
    if (!t.U16(at + single::kCount, &count))
        return false;
    // Coverage and substitute counts may differ; only glyphs that have both an index and a
    // substitute are paired.
    for (size_t i = 0; i < glyphs.size() && i < count; i++) {
        uint16_t to;
        if (!t.U16(at + single::kSubstitutes + sfnt::kUint16Size * i, &to))
            return false;
        out.emplace_back(glyphs[i], to);
    }
    return true;
}

// Gathers the pairs of all single-substitution subtables in subtable order, which decides later
// which duplicate wins. Subtables of another kind are skipped without failing the lookup.
bool ReadLookup(const Table &t, size_t at, GlyphSubstitutions &out)
{
    namespace ext = sfnt::extension;
    uint16_t type, count;
    if (!t.U16(at + sfnt::lookup::kType, &type) || !t.U16(at + sfnt::lookup::kSubtableCount, &count))
        return false;
    for (size_t i = 0; i < count; i++) {
        uint16_t offset;
        if (!t.U16(at + sfnt::lookup::kSubtables + sfnt::kUint16Size * i, &offset))
            return false;
        size_t sub = at + offset;
        uint16_t kind = type;
        // An extension subtable only wraps another one: it holds the real kind and a 32-bit
        // offset, counted from the extension subtable itself.
        if (type == sfnt::lookup::kTypeExtension) {
            uint16_t format;
            uint32_t far;
            if (!t.U16(sub + ext::kFormat, &format) || format != 1 || !t.U16(sub + ext::kType, &kind) ||
                !t.U32(sub + ext::kOffset, &far))
                return false;
            sub += far;
        }
        if (kind == sfnt::lookup::kTypeSingle && !ReadSingle(t, sub, out))
            return false;
    }
    return true;
}

}  // namespace

uint32_t ScriptOfCharset(BYTE charset)
{
    switch (charset) {
    case SHIFTJIS_CHARSET: return Tag('k', 'a', 'n', 'a');
    case GB2312_CHARSET:
    case CHINESEBIG5_CHARSET: return Tag('h', 'a', 'n', 'i');
    case HANGEUL_CHARSET: return Tag('h', 'a', 'n', 'g');
    case RUSSIAN_CHARSET: return Tag('c', 'y', 'r', 'l');
    case GREEK_CHARSET: return Tag('g', 'r', 'e', 'k');
    case ARABIC_CHARSET: return Tag('a', 'r', 'a', 'b');
    case HEBREW_CHARSET: return Tag('h', 'e', 'b', 'r');
    case THAI_CHARSET: return Tag('t', 'h', 'a', 'i');
    default: return Tag('l', 'a', 't', 'n');
    }
}

std::vector<GlyphSubstitutions> ReadVerticalForms(const uint8_t *gsub, size_t size, uint32_t script)
{
    std::vector<GlyphSubstitutions> lookups;
    if (!gsub)
        return lookups;
    namespace scriptList = sfnt::script_list;
    namespace featureList = sfnt::feature_list;
    const Table t{gsub, size};
    uint16_t scripts, features, lookupList, count;
    if (!t.U16(sfnt::gsub::kScriptList, &scripts) || !t.U16(sfnt::gsub::kFeatureList, &features) ||
        !t.U16(sfnt::gsub::kLookupList, &lookupList) || !t.U16(scripts + scriptList::kCount, &count))
        return lookups;
    // Zero means not found; the first record with the wanted tag ends the loop.
    size_t scriptAt = 0;
    for (size_t i = 0; i < count && !scriptAt; i++) {
        const size_t record = scripts + scriptList::kRecords + scriptList::kRecordSize * i;
        uint32_t tag;
        uint16_t offset;
        if (!t.U32(record + scriptList::kRecordTag, &tag) || !t.U16(record + scriptList::kRecordOffset, &offset))
            return lookups;
        if (tag == script)
            scriptAt = size_t(scripts) + offset;
    }
    uint16_t langSys, featureCount;
    // A zero langSys offset means the script has no default language, and then there are no
    // vertical forms.
    if (!scriptAt || !t.U16(scriptAt + sfnt::script::kDefaultLangSys, &langSys) || !langSys ||
        !t.U16(scriptAt + langSys + sfnt::lang_sys::kFeatureCount, &featureCount))
        return lookups;
    // The language's features: 'vrt2' if it has one, else 'vert'.
    size_t chosen = 0;
    bool chosenIsVrt2 = false;
    for (size_t i = 0; i < featureCount; i++) {
        uint16_t index, offset;
        uint32_t tag;
        if (!t.U16(scriptAt + langSys + sfnt::lang_sys::kFeatureIndices + sfnt::kUint16Size * i, &index))
            return lookups;
        const size_t record = features + featureList::kRecords + featureList::kRecordSize * size_t(index);
        if (!t.U32(record + featureList::kRecordTag, &tag) || !t.U16(record + featureList::kRecordOffset, &offset))
            return lookups;
        // The first 'vrt2' wins wherever it stands, and the first 'vert' counts only while nothing
        // is chosen. For vert, vrt2, vert, the first is taken, the second replaces it and the
        // third is ignored.
        if ((tag == Tag('v', 'r', 't', '2') && !chosenIsVrt2) || (tag == Tag('v', 'e', 'r', 't') && !chosen)) {
            chosen = size_t(features) + offset;
            chosenIsVrt2 = tag == Tag('v', 'r', 't', '2');
        }
    }
    uint16_t lookupCount, listCount;
    if (!chosen || !t.U16(chosen + sfnt::feature::kLookupCount, &lookupCount) ||
        !t.U16(lookupList + sfnt::lookup_list::kCount, &listCount))
        return lookups;
    for (size_t i = 0; i < lookupCount; i++) {
        uint16_t index, offset;
        // From here on a failure returns a fresh empty result, dropping the lookups already read,
        // so a caller never gets part of a feature.
        if (!t.U16(chosen + sfnt::feature::kLookupIndices + sfnt::kUint16Size * i, &index) || index >= listCount ||
            !t.U16(lookupList + sfnt::lookup_list::kOffsets + sfnt::kUint16Size * size_t(index), &offset))
            return {};
        GlyphSubstitutions one;
        if (!ReadLookup(t, size_t(lookupList) + offset, one))
            return {};
        // By glyph; of a glyph that several subtables cover, the first one's.
        auto byGlyph = [](const std::pair<uint16_t, uint16_t> &a, const std::pair<uint16_t, uint16_t> &b) {
            return a.first < b.first;
        };
        // The sort must be stable, since std::unique keeps the first of equal glyphs. (7,90),
        // (3,40), (7,95) becomes (3,40), (7,90), and the earlier subtable's 90 stays.
        std::stable_sort(one.begin(), one.end(), byGlyph);
        one.erase(std::unique(one.begin(), one.end(),
                              [](const std::pair<uint16_t, uint16_t> &a, const std::pair<uint16_t, uint16_t> &b) {
                                  return a.first == b.first;
                              }),
                  one.end());
        // A lookup without single substitutions still adds its empty list, which VerticalForm
        // passes through unchanged.
        lookups.push_back(std::move(one));
    }
    return lookups;
}

// Each lookup works on the result of the one before: with 3 to 40 in the first list and 40 to 41
// in the second, glyph 3 ends as 41. Within one list a glyph is replaced at most once.
uint16_t VerticalForm(const std::vector<GlyphSubstitutions> &lookups, uint16_t glyph)
{
    for (const GlyphSubstitutions &lookup : lookups) {
        auto at = std::lower_bound(lookup.begin(), lookup.end(), glyph,
                                   [](const std::pair<uint16_t, uint16_t> &p, uint16_t g) { return p.first < g; });
        // lower_bound stops at the first entry not below the glyph, which may be a larger one, so
        // equality is tested as well.
        if (at != lookup.end() && at->first == glyph)
            glyph = at->second;
    }
    return glyph;
}

}  // namespace znvgdi
