// Font resource probe: adds and removes private font files with
// AddFontResourceExA and RemoveFontResourceExA and prints what each call
// returns, what last-error it leaves and what enumeration and font creation
// see between the calls, one line a case, so that the Linux platform
// library and Windows (under wine) can be compared on the same files.
//
// Usage: resource_probe OUTPUT FONT OTHER_FONT INSTALLED_FONT NOT_A_FONT
//   FONT, OTHER_FONT: two font files outside the installed set
//   INSTALLED_FONT: a file of the installed set
//   NOT_A_FONT: an existing file that holds no font
#ifdef _WIN32
#include <windows.h>
#else
#include <znvgdi.h>
#endif

#include <stdio.h>
#include <string.h>

#include <string>

namespace {

FILE *out;

void Line(const char *category, const std::string &key, const std::string &fields)
{
    fprintf(out, "%s\t%s\t%s\n", category, key.c_str(), fields.c_str());
}

// A call's result and the last-error it leaves (set to a marker first,
// so that an untouched code shows as the marker).
const DWORD kMarker = 0xDEAD;

std::string Result(long result)
{
    return "result=" + std::to_string(result) + " error=" + std::to_string(GetLastError());
}

void Add(const std::string &key, const char *path, DWORD flags, void *reserved = nullptr)
{
    SetLastError(kMarker);
    const int added = AddFontResourceExA(path, flags, reserved);
    Line("resource", "add|" + key, Result(added));
}

void Remove(const std::string &key, const char *path, DWORD flags, void *reserved = nullptr)
{
    SetLastError(kMarker);
    const BOOL removed = RemoveFontResourceExA(path, flags, reserved);
    Line("resource", "remove|" + key, Result(removed));
}

struct Styles {
    std::string list;
};

int CALLBACK CollectStyle(const LOGFONTA *font, const TEXTMETRICA *, DWORD type, LPARAM user)
{
    const ENUMLOGFONTEXA &e = *reinterpret_cast<const ENUMLOGFONTEXA *>(font);
    std::string &list = reinterpret_cast<Styles *>(user)->list;
    list += (list.empty() ? "" : ";") + std::string(font->lfFaceName) + "|" +
            reinterpret_cast<const char *>(e.elfStyle) + "|" + reinterpret_cast<const char *>(e.elfScript) + "|t" +
            std::to_string(type);
    return 1;
}

int CALLBACK CountFont(const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM user)
{
    ++*reinterpret_cast<int *>(user);
    return 1;
}

// What a process sees of one face: its enumerated styles, whether the
// all-faces enumeration names it, and the font created for it.
void Look(HDC dc, const std::string &when, const char *face)
{
    LOGFONTA request;
    memset(&request, 0, sizeof request);
    request.lfCharSet = DEFAULT_CHARSET;
    strcpy(request.lfFaceName, face);
    Styles styles;
    EnumFontFamiliesExA(dc, &request, CollectStyle, reinterpret_cast<LPARAM>(&styles), 0);
    const std::string key = when + "|" + face;
    Line("enum_families_face", key, "styles=\"" + styles.list + "\"");

    int fonts = 0;
    EnumFontsA(dc, face, CountFont, reinterpret_cast<LPARAM>(&fonts));
    // Where the face stands among all faces (-1: not there), as the
    // all-faces enumeration orders them.
    Styles all;
    request.lfFaceName[0] = 0;
    EnumFontFamiliesExA(dc, &request, CollectStyle, reinterpret_cast<LPARAM>(&all), 0);
    int position = -1, index = 0;
    std::string previous;
    for (size_t at = 0; at < all.list.size();) {
        size_t end = all.list.find(';', at);
        if (end == std::string::npos)
            end = all.list.size();
        const std::string name = all.list.substr(at, all.list.find('|', at) - at);
        if (name != previous)
            ++index, previous = name;
        if (name == face && position < 0)
            position = index - 1;
        at = end + 1;
    }
    Line("enum_fonts_face", key, "fonts=" + std::to_string(fonts) + " position=" + std::to_string(position));

    // A new height each time: wine keeps recently deleted fonts for reuse,
    // and a font made before a file was added would be found again.
    static int calls = 0;
    const int height = -(30 + 2 * calls++);
    HFONT font = CreateFontA(height, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
    HGDIOBJ old = SelectObject(dc, font);
    char used[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof used, used);
    TEXTMETRICA tm;
    memset(&tm, 0, sizeof tm);
    GetTextMetricsA(dc, &tm);
    Line("textmetrics", key,
         std::string("face=\"") + used + "\" tmHeight=" + std::to_string(tm.tmHeight) +
             " tmAscent=" + std::to_string(tm.tmAscent) + " tmDescent=" + std::to_string(tm.tmDescent) +
             " tmAveCharWidth=" + std::to_string(tm.tmAveCharWidth) + " tmWeight=" + std::to_string(tm.tmWeight) +
             " tmPitchAndFamily=" + std::to_string(tm.tmPitchAndFamily));
    LOGFONTA lf;
    memset(&lf, 0, sizeof lf);
    GetObjectA(font, sizeof lf, &lf);
    Line("getobject", key,
         "lfHeight=" + std::to_string(lf.lfHeight) + " lfFaceName=\"" + std::string(lf.lfFaceName) + "\"");
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, "Hamburgefonstiv", 15, &size);
    Line("extent", key, "cx=" + std::to_string(size.cx) + " cy=" + std::to_string(size.cy));
    INT widths[4] = {};
    GetCharWidth32A(dc, 'W', 'Z', widths);
    Line("widths", key,
         "W=" + std::to_string(widths[0]) + " X=" + std::to_string(widths[1]) + " Y=" + std::to_string(widths[2]) +
             " Z=" + std::to_string(widths[3]));
    GLYPHMETRICS gm;
    memset(&gm, 0, sizeof gm);
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GetGlyphOutlineA(dc, 'g', GGO_METRICS, &gm, 0, nullptr, &identity);
    Line("glyph_metrics", key,
         "gmBlackBoxX=" + std::to_string(gm.gmBlackBoxX) + " gmBlackBoxY=" + std::to_string(gm.gmBlackBoxY) +
             " gmptGlyphOrigin=" + std::to_string(gm.gmptGlyphOrigin.x) + "," + std::to_string(gm.gmptGlyphOrigin.y) +
             " gmCellIncX=" + std::to_string(gm.gmCellIncX));
    SelectObject(dc, old);
    DeleteObject(font);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 6) {
        fprintf(stderr, "usage: resource_probe OUTPUT FONT OTHER_FONT INSTALLED_FONT NOT_A_FONT\n");
        return 2;
    }
    out = fopen(argv[1], "wb");
    if (!out)
        return 2;
    const char *font = argv[2], *other = argv[3], *installed = argv[4], *notFont = argv[5];
    // The face names of the two files, given by the caller's font choice.
    const char *face = "Tinos", *otherFace = "Cousine", *installedFace = "DejaVu Sans";
    HDC dc = CreateCompatibleDC(nullptr);

    Look(dc, "before", face);
    // Failures: no file, not a font, a null or empty name, no flags.
    const std::string absent = std::string(notFont) + ".absent";
    Add("missing", "/nonexistent/none.ttf", FR_PRIVATE);
    Add("missing-file", absent.c_str(), FR_PRIVATE);
    Add("not-a-font", notFont, FR_PRIVATE);
    Add("null", nullptr, FR_PRIVATE);
    Add("empty", "", FR_PRIVATE);
    Remove("never-added", font, FR_PRIVATE);
    Remove("missing", "/nonexistent/none.ttf", FR_PRIVATE);
    Remove("null", nullptr, FR_PRIVATE);

    // One file added twice is removed twice.
    Add("first", font, FR_PRIVATE);
    Look(dc, "added", face);
    Add("again", font, FR_PRIVATE);
    Remove("first", font, FR_PRIVATE);
    Look(dc, "removed-once", face);
    Remove("second", font, FR_PRIVATE);
    Look(dc, "removed-twice", face);
    Remove("third", font, FR_PRIVATE);

    // Flags: the flags of the removal must be those of the addition.
    Add("other", other, FR_PRIVATE);
    Remove("other-no-flags", other, 0);
    Look(dc, "other-after-no-flags", otherFace);
    Remove("other-not-enum", other, FR_NOT_ENUM);
    Remove("other", other, FR_PRIVATE);
    Look(dc, "other-removed", otherFace);
    Add("other-not-enum", other, FR_NOT_ENUM);
    Look(dc, "other-not-enum", otherFace);
    Remove("other-not-enum-again", other, FR_NOT_ENUM);
    Add("other-private-not-enum", other, FR_PRIVATE | FR_NOT_ENUM);
    Look(dc, "other-private-not-enum", otherFace);
    Remove("other-private-not-enum", other, FR_PRIVATE | FR_NOT_ENUM);

    // A file the installed set already holds.
    Add("installed", installed, FR_PRIVATE);
    Look(dc, "installed-added", installedFace);
    Remove("installed", installed, FR_PRIVATE);
    Look(dc, "installed-removed", installedFace);

    DeleteDC(dc);
    fclose(out);
    return 0;
}
