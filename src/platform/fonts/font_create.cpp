// font_create.cpp - logical fonts: CreateFontA, CreateFontIndirectA, the
// face they map to (exact family or full name, else the default families
// and fontconfig's own choice for the generic family, else any face),
// GetObjectA on a font and GetTextFaceA.
#include "codepage.h"
#include "font_face.h"
#include "font_instance.h"
#include "font_object.h"
#include "font_vertical.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace znvgdi {
namespace {

// The code-page bits a charset asks of a face (0: any face will do).
DWORD CharsetMask(BYTE charset)
{
    switch (charset) {
    case ANSI_CHARSET: return 1u << 0;
    case EASTEUROPE_CHARSET: return 1u << 1;
    case RUSSIAN_CHARSET: return 1u << 2;
    case GREEK_CHARSET: return 1u << 3;
    case TURKISH_CHARSET: return 1u << 4;
    case HEBREW_CHARSET: return 1u << 5;
    case ARABIC_CHARSET: return 1u << 6;
    case BALTIC_CHARSET: return 1u << 7;
    case VIETNAMESE_CHARSET: return 1u << 8;
    case THAI_CHARSET: return 1u << 16;
    case SHIFTJIS_CHARSET: return 1u << 17;
    case GB2312_CHARSET: return 1u << 18;
    case HANGEUL_CHARSET: return 1u << 19;
    case CHINESEBIG5_CHARSET: return 1u << 20;
    case JOHAB_CHARSET: return 1u << 21;
    case SYMBOL_CHARSET: return 1u << 31;
    default: return 0;
    }
}

bool CanSelect(const FontFace *face, DWORD mask)
{
    return !mask || (face->signature.fsCsb[0] & mask);
}

// The charset a font reports: the one asked for if the face has it; for
// DEFAULT_CHARSET the ANSI code page's own if the face has that; else ANSI.
BYTE ReportedCharset(const FontFace *face, BYTE asked)
{
    BYTE charSet = asked == DEFAULT_CHARSET ? CharsetOfCodePage(GetACP()) : asked;
    DWORD mask = CharsetMask(charSet);
    return mask && (face->signature.fsCsb[0] & mask) ? charSet : BYTE(ANSI_CHARSET);
}

// The face of a list closest in bold and italic; ties go to the later face.
const FontFace *BestFace(const std::vector<const FontFace *> *faces, const LOGFONTA &lf, DWORD mask)
{
    if (!faces)
        return nullptr;
    const FontFace *best = nullptr;
    int bestScore = 4;
    int italic = lf.lfItalic ? 1 : 0, bold = lf.lfWeight > 550 ? 1 : 0;
    for (const FontFace *face : *faces) {
        if (!CanSelect(face, mask))
            continue;
        int score = (int(face->italic()) ^ italic) + (int(face->bold()) ^ bold);
        if (score > bestScore)
            continue;
        best = face;
        bestScore = score;
        if (score == 0)
            break;
    }
    return best;
}

const FontFace *BestFace(const FontFamily *family, const LOGFONTA &lf, DWORD mask)
{
    return family ? BestFace(&family->faces, lf, mask) : nullptr;
}

const FontFace *FallbackFace(const FontCatalog &catalog, const LOGFONTA &lf, DWORD mask)
{
    // By generic family: monospace, serif, sans.
    static const char *const defaults[3][3] = {{"Courier New", "Liberation Mono", "Bitstream Vera Sans Mono"},
                                               {"Times New Roman", "Liberation Serif", "Bitstream Vera Serif"},
                                               {"Arial", "Liberation Sans", "Bitstream Vera Sans"}};
    BYTE pf = lf.lfPitchAndFamily;
    const GenericFamily which = ((pf & FIXED_PITCH) || (pf & 0xf0) == FF_MODERN) ? GenericFamily::Monospace
                                : (pf & 0xf0) == FF_ROMAN                        ? GenericFamily::Serif
                                                                                 : GenericFamily::Sans;
    for (const char *name : defaults[int(which)])
        if (const FontFace *face = BestFace(catalog.FindFamily(name), lf, mask))
            return face;
    for (const std::string &name : catalog.GenericFamilies(which))
        if (const FontFace *face = BestFace(catalog.FindFamily(name.c_str()), lf, mask))
            return face;
    for (const FontFamily &family : catalog.families)
        if (const FontFace *face = BestFace(&family, lf, mask))
            return face;
    return nullptr;
}

// A vertical face for an "@" name: the vertical family of that name, a
// face of that full name that has one, else the first vertical family with
// a face of the charset asked for (of the ANSI code page for
// DEFAULT_CHARSET). Null when there is none: the name is then taken as
// unknown, and no vertical font made.
const FontFace *VerticalFace(const FontCatalog &catalog, const LOGFONTA &lf, const char *name, DWORD mask)
{
    if (const FontFamily *family = catalog.FindFamily(name))
        if (family->vertical)
            if (const FontFace *face = BestFace(family, lf, mask))
                return face;
    // By full name only as the face shows it (localised where it is).
    const FontFace *face = catalog.FindFullName(name + 1);
    if (face && HasVerticalFamily(*face) && CanSelect(face, mask) &&
        FoldFaceName(name + 1) ==
            FoldFaceName((face->localFullName.empty() ? face->fullName : face->localFullName).c_str()))
        return face;
    DWORD wanted = mask ? mask : CharsetMask(CharsetOfCodePage(GetACP()));
    for (const FontFamily &family : catalog.families)
        if (family.vertical)
            if (const FontFace *found = BestFace(&family, lf, wanted))
                return found;
    return nullptr;
}

}  // namespace

const FontFace *ChooseFace(const FontCatalog &catalog, const LOGFONTA &lf, bool *vertical)
{
    DWORD mask = CharsetMask(lf.lfCharSet);
    char name[LF_FACESIZE];
    std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
    name[LF_FACESIZE - 1] = 0;
    *vertical = false;
    if (name[0] == '@') {
        if (const FontFace *face = VerticalFace(catalog, lf, name, mask)) {
            *vertical = true;
            return face;
        }
    } else if (name[0]) {
        if (const FontFace *face = BestFace(catalog.FindFamily(name), lf, mask))
            return face;
        const FontFace *face = catalog.FindFullName(name);
        if (face && CanSelect(face, mask))
            return face;
        if (const FontFace *aliased = BestFace(catalog.FindAlias(name), lf, mask))
            return aliased;
    }
    // DEFAULT_CHARSET under a double-byte code page falls back to a face of
    // that script first (the generic family of its language), as wine does.
    if (lf.lfCharSet == DEFAULT_CHARSET) {
        UINT acp = GetACP();
        if (acp == 932 || acp == 936 || acp == 949 || acp == 950)
            if (const FontFace *face = FallbackFace(catalog, lf, CharsetMask(CharsetOfCodePage(acp))))
                return face;
    }
    // Otherwise DEFAULT_CHARSET asks for the ANSI code page's script first:
    // under 1250 a face without Central European letters is passed over.
    DWORD fallbackMask = mask ? mask : CharsetMask(CharsetOfCodePage(GetACP()));
    if (const FontFace *face = FallbackFace(catalog, lf, fallbackMask))
        return face;
    return fallbackMask ? FallbackFace(catalog, lf, 0) : nullptr;
}

bool FillFontObject(GdiObject &object, int size, void *buffer, int *result)
{
    if (object.kind != ObjectKind::Font)
        return false;
    const FontObject &font = static_cast<const FontObject &>(object);
    if (!buffer || size <= 0) {
        *result = int(sizeof(LOGFONTA));
        return true;
    }
    int n = std::min<int>(size, int(sizeof(LOGFONTA)));
    std::memcpy(buffer, &font.logFont, size_t(n));
    *result = n;
    return true;
}

std::shared_ptr<FontObject> SelectedFont(HDC hdc)
{
    std::shared_ptr<DCObject> dc = FindAs<DCObject>(hdc, ObjectKind::DC);
    if (!dc)
        return nullptr;
    std::shared_ptr<GdiObject> font;
    {
        std::lock_guard<std::mutex> lock(dc->mutex);
        font = dc->font;
    }
    if (!font || font->kind != ObjectKind::Font)
        return nullptr;
    FontObject *raw = static_cast<FontObject *>(font.get());
    return std::shared_ptr<FontObject>(std::move(font), raw);
}

}  // namespace znvgdi

using namespace znvgdi;

extern "C" ZNVGDI_API HFONT WINAPI CreateFontIndirectA(const LOGFONTA *logFont)
try {
    if (!logFont)
        return nullptr;
    auto font = std::make_shared<FontObject>();
    font->logFont = *logFont;
    font->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    std::shared_ptr<const FontCatalog> catalog = Catalog();
    bool vertical = false;
    if (const FontFace *face = ChooseFace(*catalog, font->logFont, &vertical)) {
        InstanceKey key;
        key.face = face;
        PixelSize size = PpemForHeight(face->tables, logFont->lfHeight);
        key.ppem = size.ppem;
        key.vdmxMax = size.yMax;
        key.vdmxMin = size.yMin;
        // The most negative width has no positive twin: it takes the largest.
        key.aveWidth = logFont->lfWidth >= 0           ? logFont->lfWidth
                       : logFont->lfWidth == INT32_MIN ? INT32_MAX
                                                       : -logFont->lfWidth;
        // Outside the advanced graphics mode glyphs turn with the escapement.
        key.orientation = logFont->lfEscapement;
        key.fakeBold = logFont->lfWeight > 550 && !face->bold();
        key.fakeItalic = logFont->lfItalic && !face->italic();
        key.underline = logFont->lfUnderline;
        key.strikeOut = logFont->lfStrikeOut;
        key.charSet = ReportedCharset(face, logFont->lfCharSet);
        key.vertical = vertical;
        font->instance = RealiseFont(key, catalog);
        // Named by its English family name, the font keeps that name, as
        // typed where the face shows a localised one ("iPaGoThIc" under
        // 932); named by a second family name that some face answers to,
        // too. Otherwise it shows the name of the locale's language.
        const char *asked = font->logFont.lfFaceName + (vertical ? 1 : 0);
        const bool english = FoldFaceName(asked) == FoldFaceName(face->family.c_str());
        const bool asTyped = !vertical &&
                             ((english && face->shownFamily() != face->family) || catalog->FindAlias(asked));
        font->familyName = asTyped ? std::string(asked)
                                   : std::string(vertical ? "@" : "") + (english ? face->family : face->shownFamily());
    }
    return static_cast<HFONT>(AddObject(std::move(font)));
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

extern "C" ZNVGDI_API HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                                               DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                                               DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                                               DWORD pitchAndFamily, LPCSTR face)
try {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = BYTE(italic);
    lf.lfUnderline = BYTE(underline);
    lf.lfStrikeOut = BYTE(strikeOut);
    lf.lfCharSet = BYTE(charSet);
    lf.lfOutPrecision = BYTE(outPrecision);
    lf.lfClipPrecision = BYTE(clipPrecision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitchAndFamily);
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

extern "C" ZNVGDI_API int WINAPI GetTextFaceA(HDC hdc, int count, LPSTR face)
try {
    std::shared_ptr<FontObject> font = SelectedFont(hdc);
    if (!font) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // With no font installed at all Windows falls back to its "System"
    // raster font, and names that.
    const std::string name = !font->instance            ? std::string("System")
                             : font->familyName.empty() ? std::string(font->logFont.lfFaceName)
                                                        : font->familyName;
    if (!face)
        return int(name.size()) + 1;
    if (count <= 0)
        return 0;
    size_t n = std::min(name.size(), size_t(count - 1));
    std::memcpy(face, name.data(), n);
    face[n] = 0;
    return int(n);
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}
