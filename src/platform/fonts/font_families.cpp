// font_families.cpp - EnumFontFamiliesExA and EnumFontsA over the catalog:
// one report per face and script, in wine's order of families, faces and
// scripts, with the charset filter of the request.
#include "codepage.h"
#include "process_locale.h"
#include "font_face.h"
#include "font_object.h"
#include "font_vertical.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace znvgdi;

namespace {

struct ScriptEntry {
    DWORD mask;
    BYTE charset;
    const char *name;
};

// Windows' code-page bits, charsets and script names, in bit order.
const ScriptEntry kScripts[] = {
    {1u << 0, ANSI_CHARSET, "Western"},          {1u << 1, EASTEUROPE_CHARSET, "Central European"},
    {1u << 2, RUSSIAN_CHARSET, "Cyrillic"},      {1u << 3, GREEK_CHARSET, "Greek"},
    {1u << 4, TURKISH_CHARSET, "Turkish"},       {1u << 5, HEBREW_CHARSET, "Hebrew"},
    {1u << 6, ARABIC_CHARSET, "Arabic"},         {1u << 7, BALTIC_CHARSET, "Baltic"},
    {1u << 8, VIETNAMESE_CHARSET, "Vietnamese"}, {1u << 16, THAI_CHARSET, "Thai"},
    {1u << 17, SHIFTJIS_CHARSET, "Japanese"},    {1u << 18, GB2312_CHARSET, "CHINESE_GB2312"},
    {1u << 19, HANGEUL_CHARSET, "Hangul"},       {1u << 20, CHINESEBIG5_CHARSET, "CHINESE_BIG5"},
    {1u << 21, JOHAB_CHARSET, "Hangul(Johab)"},  {1u << 26, 254, "UTF-8"},
    {1u << 31, SYMBOL_CHARSET, "Symbol"},
};

constexpr size_t kScriptCount = sizeof kScripts / sizeof kScripts[0];

// The script names as the enumeration reports them: in the language of the
// process's locale where Windows (wine) translates them, in its ANSI code
// page. Made once.
const std::array<std::string, kScriptCount> &ScriptNames()
{
    static const std::array<std::string, kScriptCount> names = [] {
        std::array<std::string, kScriptCount> out;
        for (size_t i = 0; i < kScriptCount; i++) {
            out[i] = kScripts[i].name;
            const char *local = LocalScriptName(kScripts[i].charset);
            WCHAR wide[LF_FACESIZE];
            char ansi[LF_FACESIZE * 2];
            int n = local ? MultiByteToWideChar(CP_UTF8, 0, local, -1, wide, LF_FACESIZE) : 0;
            int m = n > 0 ? WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi, sizeof ansi, nullptr, nullptr) : 0;
            if (m > 0)
                out[i].assign(ansi, std::min<size_t>(size_t(m - 1), LF_FACESIZE - 1));
        }
        return out;
    }();
    return names;
}

// The scripts a request enumerates: one charset, or all with the ANSI
// code page's first.
std::vector<const ScriptEntry *> ScriptsFor(BYTE charset)
{
    std::vector<const ScriptEntry *> list;
    for (const ScriptEntry &s : kScripts)
        if (s.charset == charset && charset != DEFAULT_CHARSET) {
            list.push_back(&s);
            return list;
        }
    BYTE first = CharsetOfCodePage(GetACP());
    for (const ScriptEntry &s : kScripts)
        if (s.charset == first)
            list.push_back(&s);
    for (const ScriptEntry &s : kScripts)
        if (s.charset != first)
            list.push_back(&s);
    return list;
}

// Replaces a NUL-terminated field of `size` bytes.
void SetName(char *field, size_t size, const std::string &name)
{
    std::memset(field, 0, size);
    std::memcpy(field, name.data(), std::min(name.size(), size - 1));
}

// A vertical family's reports carry "@" before the face and full names.
bool ReportFace(const FontFace &face, const std::vector<const ScriptEntry *> &scripts, FONTENUMPROCA proc,
                LPARAM lParam, int *result, bool vertical, const char *shownName = nullptr)
{
    ENUMLOGFONTEXA elf = face.enumFont;
    const std::string prefix = vertical ? "@" : "";
    if (shownName || vertical)
        SetName(elf.elfLogFont.lfFaceName, LF_FACESIZE,
                prefix + (shownName ? std::string(shownName) : std::string(face.enumFont.elfLogFont.lfFaceName)));
    if (vertical) {
        char *full = reinterpret_cast<char *>(elf.elfFullName);
        SetName(full, LF_FULLFACESIZE, prefix + reinterpret_cast<const char *>(face.enumFont.elfFullName));
    }
    NEWTEXTMETRICEXA ntm = face.enumMetrics;
    DWORD type = 0;
    if (ntm.ntmTm.tmPitchAndFamily & TMPF_TRUETYPE)
        type |= TRUETYPE_FONTTYPE;
    if (ntm.ntmTm.tmPitchAndFamily & TMPF_DEVICE)
        type |= DEVICE_FONTTYPE;
    if (!(ntm.ntmTm.tmPitchAndFamily & TMPF_VECTOR))
        type |= RASTER_FONTTYPE;
    for (const ScriptEntry *s : scripts) {
        if (!(face.signature.fsCsb[0] & s->mask))
            continue;
        elf.elfLogFont.lfCharSet = ntm.ntmTm.tmCharSet = s->charset;
        std::memset(elf.elfScript, 0, sizeof elf.elfScript);
        const std::string &name = ScriptNames()[size_t(s - kScripts)];
        std::memcpy(elf.elfScript, name.data(), name.size());
        *result = proc(&elf.elfLogFont, reinterpret_cast<const TEXTMETRICA *>(&ntm), type, lParam);
        if (!*result)
            return false;
    }
    return true;
}

int Enumerate(const char *faceName, BYTE charset, FONTENUMPROCA proc, LPARAM lParam)
{
    std::shared_ptr<const FontCatalog> held = Catalog();
    const FontCatalog &catalog = *held;
    std::vector<const ScriptEntry *> scripts = ScriptsFor(charset);
    int result = 1;
    if (faceName && faceName[0]) {
        std::string wanted = FoldFaceName(faceName);
        // A second family name comes before a family of that name (wine):
        // its faces are reported under the name as asked.
        const bool vertical = faceName[0] == '@';
        if (const std::vector<const FontFace *> *faces = catalog.FindAlias(faceName + (vertical ? 1 : 0))) {
            for (const FontFace *face : *faces)
                if ((!vertical || HasVerticalFamily(*face)) &&
                    !ReportFace(*face, scripts, proc, lParam, &result, vertical, faceName + (vertical ? 1 : 0)))
                    return result;
            return result;
        }
        // A family by its name, or single faces by their full names.
        if (const FontFamily *family = catalog.FindFamily(faceName)) {
            // Asked for by its English name, a family is reported by it;
            // one that shows a localised name then shows the name as asked.
            // (Without the "@" of a vertical family, which the report adds.)
            const std::string &name = family->name;
            const bool localised = family->faces.front()->shownFamily() != family->faces.front()->family;
            const char *shown = wanted != FoldFaceName(name.c_str()) ? nullptr : localised ? faceName : name.c_str();
            if (shown && family->vertical)
                shown++;
            for (const FontFace *face : family->faces)
                if (!ReportFace(*face, scripts, proc, lParam, &result, family->vertical, shown))
                    return result;
            return result;
        }
        if (const FontFace *face = catalog.FindFullName(faceName))
            ReportFace(*face, scripts, proc, lParam, &result, false);
        return result;
    }
    for (const FontFamily &family : catalog.families)
        if (!family.faces.empty() &&
            !ReportFace(*family.faces.front(), scripts, proc, lParam, &result, family.vertical))
            return result;
    return result;
}

}  // namespace

extern "C" ZNVGDI_API int WINAPI EnumFontFamiliesExA(HDC hdc, LPLOGFONTA logFont, FONTENUMPROCA proc, LPARAM lParam,
                                                     DWORD flags)
try {
    (void)hdc;
    (void)flags;
    if (!proc)
        return 0;
    char face[LF_FACESIZE] = {};
    BYTE charset = DEFAULT_CHARSET;
    if (logFont) {
        std::memcpy(face, logFont->lfFaceName, LF_FACESIZE - 1);
        charset = logFont->lfCharSet;
    }
    return Enumerate(face, charset, proc, lParam);
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

extern "C" ZNVGDI_API int WINAPI EnumFontsA(HDC hdc, LPCSTR faceName, FONTENUMPROCA proc, LPARAM lParam)
try {
    (void)hdc;
    if (!proc)
        return 0;
    if (faceName && !faceName[0])
        return 1;
    char face[LF_FACESIZE] = {};
    if (faceName)
        std::strncpy(face, faceName, LF_FACESIZE - 1);
    return Enumerate(face, DEFAULT_CHARSET, proc, lParam);
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

extern "C" ZNVGDI_API uint64_t WINAPI znvgdi_GetFontSetGeneration(void)
try {
    return CatalogGeneration();
} catch (...) {
    return 0;
}
