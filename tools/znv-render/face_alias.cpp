#include "face_alias.h"

#include <ctype.h>
#include <string.h>

#include <vector>

#include "face_words.h"
#include "query_context.h"

namespace {

// The TrueType fonts an enumeration reports: their face names and full
// names.
struct Reported {
    std::vector<std::string> faces, fullNames;
};

int CALLBACK CollectReport(const LOGFONTA *font, const TEXTMETRICA *, DWORD type, LPARAM user)
{
    if (!(type & TRUETYPE_FONTTYPE))
        return 1;
    Reported &r = *reinterpret_cast<Reported *>(user);
    const ENUMLOGFONTEXA &e = *reinterpret_cast<const ENUMLOGFONTEXA *>(font);
    const std::string face(font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE));
    const char *full = reinterpret_cast<const char *>(e.elfFullName);
    r.faces.push_back(face);
    r.fullNames.push_back(std::string(full, strnlen(full, LF_FULLFACESIZE)));
    return 1;
}

// What the enumeration reports for `name` (every face when it is empty).
Reported Enumerate(HDC dc, const std::string &name)
{
    Reported r;
    if (name.size() >= LF_FACESIZE)
        return r;
    LOGFONTA request;
    memset(&request, 0, sizeof request);
    request.lfCharSet = DEFAULT_CHARSET;
    memcpy(request.lfFaceName, name.data(), name.size());
    EnumFontFamiliesExA(dc, &request, CollectReport, reinterpret_cast<LPARAM>(&r), 0);
    return r;
}

bool Holds(const std::vector<std::string> &list, const std::string &text);

// The family the enumeration lists for `name` when it is another name of
// it: enumerated by that name, the platform reports the fonts of a listed
// family (by their full names) under the name asked for.
std::string ListedFamily(HDC dc, const std::string &name)
{
    const Reported asked = Enumerate(dc, name);
    if (asked.faces.empty())
        return std::string();
    const Reported families = Enumerate(dc, std::string());
    if (Holds(families.faces, name))
        return std::string();  // listed as it is
    std::vector<std::string> tried;
    for (const std::string &family : families.faces) {
        if (Holds(tried, family))
            continue;
        tried.push_back(family);
        const Reported fonts = Enumerate(dc, family);
        for (const std::string &full : fonts.fullNames)
            if (!full.empty() && Holds(asked.fullNames, full))
                return family;
    }
    return std::string();
}

int CALLBACK CountReport(ZNV_FontDesc *, LPARAM user)
{
    ++*reinterpret_cast<int *>(user);
    return 1;
}

bool SameIgnoringCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool Holds(const std::vector<std::string> &list, const std::string &text)
{
    for (const std::string &item : list)
        if (SameIgnoringCase(item, text))
            return true;
    return false;
}

// Whether the library matches an installed face to `face` and the
// platform draws that face.
bool LibraryMatches(const std::string &face)
{
    QueryContext q;
    std::string error;
    if (!q.Open(error))
        return true;  // nothing to improve on
    ZNV_FontDesc font;
    memset(&font, 0, sizeof font);
    font.height = 16;
    strncpy(font.faceName, face.c_str(), sizeof font.faceName - 1);
    if (ZNV_CreateFont(q.context, &font) != 0)
        return true;
    int reports = 0;
    ZNV_EnumFonts(q.context, font.faceName, CountReport, reinterpret_cast<LPARAM>(&reports));
    // Matched, and drawn with the face matched.
    char used[LF_FACESIZE + 1] = {};
    GetTextFaceA(q.dc, sizeof used, used);
    return reports > 0 &&
           SameIgnoringCase(used, std::string(font.faceName, strnlen(font.faceName, sizeof font.faceName)));
}

}  // namespace

bool FindListedName(const std::string &face, std::string &listed)
{
    if (face.empty() || LibraryMatches(face))
        return false;
    // The name without the style words, as typed and with its words run
    // together ("IPA Gothic" is IPAGothic).
    const std::vector<std::string> words = FaceWords(face);
    const StyleWords style = FindStyleWords(words);
    std::string name, joined, styles;
    for (size_t i = 0; i < words.size(); ++i) {
        const int at = static_cast<int>(i);
        if (at == style.bold || at == style.italic || at == style.oblique) {
            styles += " " + words[i];
            continue;
        }
        name += (name.empty() ? "" : " ") + words[i];
        joined += words[i];
    }
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return false;
    std::string found;
    for (const std::string &candidate : {face, name, joined})
        if (!candidate.empty() && !(found = ListedFamily(dc, candidate)).empty())
            break;
    DeleteDC(dc);
    if (found.empty())
        return false;
    listed = found + styles;
    return true;
}
