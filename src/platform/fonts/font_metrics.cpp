// font_metrics.cpp - text metrics from the OS/2, hhea and head tables.
#include "font_metrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>

namespace znvgdi {
namespace {

// Also keeps PlainPpem and VdmxSize from negating an extreme negative height, since both test
// against it first.
constexpr LONG kMaxPpem = (1 << 16) - 1;

// Units for a positive (cell) height: the Windows ascent and descent.
int CellUnits(const FaceTables &t)
{
    // MetricsAt makes the same choice between the two pairs of values; if they differed, the ppem
    // picked here would not give the cell height asked for. The hhea descender is negative below
    // the baseline, hence the subtraction.
    if (t.winAscent + t.winDescent == 0)
        return t.hheaAscender - t.hheaDescender;
    return t.winAscent + t.winDescent;
}

LONG PlainPpem(const FaceTables &t, LONG height);

}  // namespace

// Rounds halves away from zero by working on magnitudes and restoring the sign: -5 * 1 / 2 gives
// (5 + 1) / 2 = 3, so -3.
int RoundMulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    long long product = (long long)a * b;
    bool negative = (product < 0) != (c < 0);
    long long result = (std::llabs(product) + std::llabs((long long)c) / 2) / std::llabs((long long)c);
    return int(negative ? -result : result);
}

namespace {

// wine's reading of the VDMX rows: a positive height looks for the cell
// height (or the row below it), a negative one for the em size.
PixelSize VdmxSize(const FaceTables &t, LONG height)
{
    PixelSize s;
    if (height > 0) {
        // Relies on rows sorted by rising cell height. With cells of 18 and 21, a height of 20
        // takes the 18 row. A height below the first row or above the last finds nothing, and
        // PpemForHeight falls back to PlainPpem.
        for (size_t i = 0; i < t.vdmx.size(); i++) {
            const FaceTables::VdmxRow &row = t.vdmx[i];
            if (row.yMax - row.yMin == height) {
                s = {row.ppem, row.yMax, row.yMin};
                break;
            }
            if (row.yMax - row.yMin > height) {
                if (i == 0)
                    return PixelSize{};
                const FaceTables::VdmxRow &below = t.vdmx[i - 1];
                s = {below.ppem, below.yMax, below.yMin};
                break;
            }
        }
        if (!s.yMax)
            return PixelSize{};
        return s;
    }
    if (height < -kMaxPpem)
        return PixelSize{};
    LONG ppem = -height;
    if (ppem < t.vdmxStart || ppem > t.vdmxEnd)
        return PixelSize{};
    s.ppem = ppem;
    for (const FaceTables::VdmxRow &row : t.vdmx) {
        if (row.ppem > ppem)
            return PixelSize{};
        if (row.ppem == ppem) {
            s.yMax = row.yMax;
            s.yMin = row.yMin;
            break;
        }
    }
    // When the rows end before this ppem, yMax is still 0: the size stands, but MetricsAt scales
    // the ascent and descent itself.
    return s;
}

}  // namespace

PixelSize PpemForHeight(const FaceTables &t, LONG height)
{
    if (t.hasVdmx) {
        PixelSize s = VdmxSize(t, height);
        // A ppem of 0 means no usable row. Height 0 also ends up here, and PlainPpem turns it into
        // 16.
        if (s.ppem)
            return s;
    }
    PixelSize s;
    s.ppem = PlainPpem(t, height);
    return s;
}

namespace {

LONG PlainPpem(const FaceTables &t, LONG height)
{
    if (height == 0)
        height = 16;
    if (height > 0) {
        int units = CellUnits(t);
        // With 2048 units per em and a cell of 2400 units, height 10 gives 8.53, rounded to 9;
        // that cell would be 10.55, rounded to 11, so 8 is used. Zero units make FT_MulDiv return
        // its maximum, which ends as ppem 1.
        LONG ppem = FT_MulDiv(t.unitsPerEm, height, units);
        // Rounding must not give a cell taller than asked for.
        if (ppem > 1 && FT_MulDiv(units, ppem, t.unitsPerEm) > height)
            --ppem;
        if (ppem > kMaxPpem)
            ppem = 1;
        return ppem;
    }
    if (height >= -kMaxPpem)
        return -height;
    return 1;
}

}  // namespace

FaceMetrics MetricsAt(const FaceTables &t, const PixelSize &size, bool fakeBold, bool fakeItalic)
{
    FaceMetrics m;
    LONG ppem = size.ppem;
    // 16.16 pixels per font unit: ppem 16 at 2048 units per em gives 512, and 1900 units then
    // scale to 14.84, rounded to 15.
    FT_Fixed scale = FT_MulDiv(ppem, 1 << 16, t.unitsPerEm);
    auto S = [scale](long v) { return LONG(FT_MulFix(v, scale)); };
    int ascent = t.winAscent, descent = t.winDescent;
    if (ascent + descent == 0) {
        ascent = t.hheaAscender;
        descent = -t.hheaDescender;
    }
    // A VDMX row states its ascent and descent in whole pixels, so they are taken as they are, not
    // scaled.
    if (size.yMax) {
        m.ascent = size.yMax;
        m.descent = -size.yMin;
        m.internalLeading = (m.ascent + m.descent) - ppem;
    } else {
        m.ascent = S(ascent);
        m.descent = S(descent);
        // Rounded on its own, so it may differ from height minus ppem: at ppem 9, 1900 + 500 units
        // of 2048 give a height of 8 + 2 = 10 but a leading of 2.
        m.internalLeading = S(ascent + descent - t.unitsPerEm);
    }
    m.height = m.ascent + m.descent;
    m.externalLeading = std::max<LONG>(0, S(t.hheaLineGap - ((ascent + descent) - (t.hheaAscender - t.hheaDescender))));
    m.aveCharWidth = S(t.avgCharWidth);
    if (m.aveCharWidth == 0)
        m.aveCharWidth = 1;
    m.maxCharWidth = S(t.bboxXMax - t.bboxXMin);
    // The weight class counts only where it agrees with the bold flag; an unflagged face of class
    // 700 reports 400.
    m.weight = FW_REGULAR;
    if (fakeBold)
        m.weight = FW_BOLD;
    else if (t.styleBold) {
        if (t.weightClass > FW_MEDIUM)
            m.weight = t.weightClass;
    } else if (t.weightClass <= FW_MEDIUM)
        m.weight = t.weightClass;
    if (t.symbolCharmap || (t.firstChar >= 0xf000 && t.firstChar < 0xf100)) {
        m.firstChar = 0;
        m.lastChar = 0xf0ff;
        m.breakChar = 0x20;
        m.defaultChar = 0x1f;
    } else {
        m.firstChar = WORD(t.firstChar);
        m.lastChar = WORD(t.lastChar);
        // A first character of 0x20 gives break 0x20 and default 0x1f; a first character of 0
        // gives 2 and 1.
        if (t.firstChar <= 1)
            m.breakChar = WORD(t.firstChar + 2);
        else if (t.firstChar > 0xff)
            m.breakChar = 0x20;
        else
            m.breakChar = WORD(t.firstChar);
        m.defaultChar = WORD(m.breakChar - 1);
    }
    m.italic = (fakeItalic || t.styleItalic) ? 255 : 0;
    // TMPF_FIXED_PITCH set means variable pitch, as Windows has it.
    bool monospaced = t.panose[3] == 9;  // PAN_PROP_MONOSPACED
    BYTE pitch = (!t.fixedWidth && (t.os2Version == 0xFFFF || !monospaced)) ? TMPF_FIXED_PITCH : 0;
    switch (t.panose[0]) {
    case 3: pitch |= FF_SCRIPT; break;
    case 4: pitch |= FF_DECORATIVE; break;
    default:
        // The test for 0 works only while the vector and outline bits are not yet added. Assigning
        // rather than or-ing also clears the variable-pitch bit for a monospaced panose.
        if (pitch == 0 || monospaced)
            pitch = FF_MODERN;
        else {
            switch (t.panose[1]) {
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
            case 7:
            case 8:
            case 9:
            case 10: pitch |= FF_ROMAN; break;
            case 11:
            case 12:
            case 13:
            case 14:
            case 15: pitch |= FF_SWISS; break;
            default: break;
            }
        }
    }
    pitch |= TMPF_VECTOR;
    pitch |= t.postscriptOutlines ? TMPF_DEVICE : TMPF_TRUETYPE;
    m.pitchAndFamily = pitch;
    return m;
}

// MetricsAt does not set overhang, aspect, character set, underline or strikeout, so those must be
// filled in before this call.
void ToTextMetricA(const FaceMetrics &m, TEXTMETRICA *out)
{
    out->tmHeight = m.height;
    out->tmAscent = m.ascent;
    out->tmDescent = m.descent;
    out->tmInternalLeading = m.internalLeading;
    out->tmExternalLeading = m.externalLeading;
    out->tmAveCharWidth = m.aveCharWidth;
    out->tmMaxCharWidth = m.maxCharWidth;
    out->tmWeight = m.weight;
    out->tmOverhang = m.overhang;
    out->tmDigitizedAspectX = m.aspectX;
    out->tmDigitizedAspectY = m.aspectY;
    if (m.charSet == SYMBOL_CHARSET) {
        out->tmFirstChar = 0x1e;
        out->tmLastChar = 0xff;
    } else if (m.pitchAndFamily & TMPF_TRUETYPE) {
        out->tmFirstChar = BYTE(m.defaultChar - 1);
        // Capped before narrowing, since a plain cast would turn 0x20ac into 0xac.
        out->tmLastChar = BYTE(std::min<WORD>(m.lastChar, 0xff));
    } else {
        out->tmFirstChar = BYTE(std::min<WORD>(m.firstChar, 0xff));
        out->tmLastChar = BYTE(std::min<WORD>(m.lastChar, 0xff));
    }
    out->tmDefaultChar = BYTE(m.defaultChar);
    out->tmBreakChar = BYTE(m.breakChar);
    out->tmItalic = m.italic;
    out->tmUnderlined = m.underlined;
    out->tmStruckOut = m.struckOut;
    out->tmPitchAndFamily = m.pitchAndFamily;
    out->tmCharSet = m.charSet;
}

}  // namespace znvgdi
