/*
 * Answers three questions: which face a request ends up drawn with, which TrueType fonts are
 * installed, and how large a text comes out. FindUsedFace and MeasureText open a QueryContext and
 * run CreateAndName on it, so both describe a font made the same way; measuring comes after that
 * step because it works on the font made there. ListFonts goes to GDI directly, with two
 * enumeration passes whose callbacks fill one Listing, then filters the rows and prints them as
 * JSON or plain lines. Failures return false with a message in `error`.
 */
#include "font_info.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "drawing.h"
#include "ansi_text.h"
#include "face_words.h"
#include "json.h"
#include "query_context.h"

namespace {

// A fixed-size name field may be full to its last byte without a terminator, so the length is
// capped at the size of the field.
std::string Bounded(const char *text, size_t size)
{
    return std::string(text, strnlen(text, size));
}

// Folds A to Z only, so the result does not change with the C locale as tolower's can.
std::string Lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

int CALLBACK CountFont(ZNV_FontDesc *, LPARAM user)
{
    ++*reinterpret_cast<int *>(user);
    return 1;
}

// Gathers three names for one request: the text asked for, the name in the font record after
// ZNV_CreateFont, and the face GDI reports for the device context. They can differ, and
// UsedFace::Asked compares the last two. On success the font stays with `q`, where MeasureText
// goes on to use it.
bool CreateAndName(QueryContext &q, const Options &options, UsedFace &face, std::string &error)
{
    ZNV_FontDesc font = MakeFontDesc(options);
    const int32_t created = ZNV_CreateFont(q.context, &font);
    if (created != 0) {
        error = "font '" + AnsiToUtf8(options.face) + "': ZNV_CreateFont returned " + std::to_string(created);
        return false;
    }
    face.requested = options.face;
    // Read after ZNV_CreateFont, which gets the record by address; taken earlier it would only
    // repeat the request.
    face.matched = Bounded(font.faceName, sizeof font.faceName);
    int reports = 0;
    ZNV_EnumFonts(q.context, face.matched.c_str(), CountFont, reinterpret_cast<LPARAM>(&reports));
    face.installed = reports > 0;
    // Zeroed first, so that a failed GetTextFaceA leaves an empty name and not stray bytes.
    char used[LF_FACESIZE + 1] = {};
    GetTextFaceA(q.dc, sizeof used, used);
    face.used = used;
    return true;
}

// One installed font, as --list-fonts shows it.
struct FontRow {
    // Together the key of a row: CollectStyle folds reports that agree in both into one.
    std::string face, style;
    LONG weight = 0;
    bool italic = false;
    int pitch = 0;              // lfPitchAndFamily & 3
    // Holds at least one entry in a finished row, because the call that makes the row also adds
    // its charset. The JSON output relies on this when it prints charsets[0].
    std::vector<int> charsets;  // in the order reported
    // One such report is enough and later ones do not clear it, so the order of reports has no
    // effect. ListFonts tests it only when a face was asked for.
    bool western = false;       // reported for a Western or Symbol script
};

// Whether the font of a row has a glyph for `scalar`: one that differs,
// by its metrics or its bitmap, from the glyph of U+FFFF, a noncharacter
// that no font holds, so that it is the font's missing glyph. The wide
// glyph call reaches no character beyond U+FFFF.
bool Holds(HDC dc, const FontRow &row, uint32_t scalar)
{
    if (scalar > 0xFFFF)
        return false;
    // The style name is not passed on; weight and italic select the style. The size matters
    // little, as both glyphs compared below are drawn with this same font.
    HFONT font = CreateFontA(-32, 0, 0, 0, row.weight, row.italic, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, row.face.c_str());
    if (!font)
        return false;
    HGDIOBJ old = SelectObject(dc, font);
    // A FIXED is written fraction first, so {0, 1} is 1.0 and the matrix leaves the outline
    // unchanged.
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    // Asks for the size with no buffer, then fetches the bitmap. A blank glyph such as the space
    // gives size 0 and leaves `bits` empty, which is why the metrics are compared as well. They
    // are zeroed first so that a failed call does not leave stray values for memcmp.
    auto glyph = [&](UINT unit, GLYPHMETRICS &gm, std::vector<BYTE> &bits) {
        memset(&gm, 0, sizeof gm);
        const DWORD size = GetGlyphOutlineW(dc, unit, GGO_BITMAP, &gm, 0, nullptr, &identity);
        bits.clear();
        if (size != GDI_ERROR && size > 0) {
            bits.assign(size, 0);
            GetGlyphOutlineW(dc, unit, GGO_BITMAP, &gm, size, bits.data(), &identity);
        }
        return size;
    };
    GLYPHMETRICS asked, missing;
    std::vector<BYTE> askedBits, missingBits;
    const DWORD askedSize = glyph(scalar, asked, askedBits);
    const DWORD missingSize = glyph(0xFFFF, missing, missingBits);
    // The old font goes back first: a font must not be deleted while it is selected into a device
    // context.
    SelectObject(dc, old);
    DeleteObject(font);
    return askedSize != GDI_ERROR &&
           (askedSize != missingSize || memcmp(&asked, &missing, sizeof asked) != 0 || askedBits != missingBits);
}

// Handed to both enumeration passes as their LPARAM: CollectFace fills `faces`, CollectStyle fills
// `rows`. ListFonts creates and deletes `dc`.
struct Listing {
    HDC dc = nullptr;
    std::vector<std::string> faces;
    std::vector<FontRow> rows;
};

// GDI can report one face several times, for instance once per character set. Dropping the repeats
// here means the second pass asks for each name once. Returning 1 keeps the enumeration going.
int CALLBACK CollectFace(const LOGFONTA *font, const TEXTMETRICA *, DWORD type, LPARAM user)
{
    Listing &l = *reinterpret_cast<Listing *>(user);
    const std::string face = Bounded(font->lfFaceName, LF_FACESIZE);
    if (type == TRUETYPE_FONTTYPE && std::find(l.faces.begin(), l.faces.end(), face) == l.faces.end())
        l.faces.push_back(face);
    return 1;
}

// Merges the reports of one style over its scripts: Arial Bold reported as Western and then Greek
// becomes one row with charsets 0 and 161. Weight, italic and pitch are taken from the first
// report.
int CALLBACK CollectStyle(const LOGFONTA *font, const TEXTMETRICA *, DWORD type, LPARAM user)
{
    if (type != TRUETYPE_FONTTYPE)
        return 1;
    Listing &l = *reinterpret_cast<Listing *>(user);
    const ENUMLOGFONTEXA &e = *reinterpret_cast<const ENUMLOGFONTEXA *>(font);
    const std::string face = Bounded(font->lfFaceName, LF_FACESIZE);
    const std::string style = Bounded(reinterpret_cast<const char *>(e.elfStyle), LF_FACESIZE);
    const std::string script = Lower(Bounded(reinterpret_cast<const char *>(e.elfScript), LF_FACESIZE));
    auto row = std::find_if(l.rows.begin(), l.rows.end(),
                            [&](const FontRow &r) { return r.face == face && r.style == style; });
    if (row == l.rows.end()) {
        FontRow r;
        r.face = face;
        r.style = style;
        r.weight = font->lfWeight;
        r.italic = font->lfItalic != 0;
        // The low two bits are the pitch and the higher ones the font family, so 0x31 gives 1,
        // FIXED_PITCH.
        r.pitch = font->lfPitchAndFamily & 3;
        l.rows.push_back(r);
        // push_back invalidates the end iterator held in `row`, so it is taken afresh before the
        // charset is added.
        row = l.rows.end() - 1;
    }
    if (std::find(row->charsets.begin(), row->charsets.end(), font->lfCharSet) == row->charsets.end())
        row->charsets.push_back(font->lfCharSet);
    // As the library's catalog keeps them: by charset, or by the script's
    // name where that is English.
    row->western |= font->lfCharSet == ANSI_CHARSET || font->lfCharSet == SYMBOL_CHARSET ||
                    script.find("western") != std::string::npos || script.find("symbol") != std::string::npos;
    return 1;
}

// Whether the font satisfies every word of `request`, by the rule -F
// matches with: a word occurs in the face name, or it is the last word
// beginning with bold (italic, oblique) and the style name holds bold
// (italic).
bool Matches(const std::string &request, const FontRow &row)
{
    const std::vector<std::string> words = FaceWords(request);
    const StyleWords style = FindStyleWords(words);
    const std::string face = Lower(row.face), name = Lower(row.style);
    const bool bold = name.find("bold") != std::string::npos;
    const bool italic = name.find("italic") != std::string::npos;
    // For "arial bold", the row Arial, Bold Italic passes: "arial" is in the face name and "bold"
    // is met by the style. Arial, Regular fails on "bold". A request without words lets every row
    // through.
    for (size_t i = 0; i < words.size(); ++i) {
        const int at = static_cast<int>(i);
        if (face.find(words[i]) == std::string::npos && !(at == style.bold && bold) &&
            !((at == style.italic || at == style.oblique) && italic))
            return false;
    }
    return true;
}

const char *PitchName(int pitch)
{
    return pitch == FIXED_PITCH ? "fixed" : pitch == VARIABLE_PITCH ? "variable" : "default";
}

}  // namespace

// False when no installed face matched, even if the names agree, and also when GDI draws with a
// face other than the matched one.
bool UsedFace::Asked() const
{
    return installed && Lower(used) == Lower(matched);
}

bool FindUsedFace(const Options &options, UsedFace &face, std::string &error)
{
    QueryContext q;
    // The && matters: without an open context CreateAndName must not run, and `error` keeps the
    // message of the step that failed.
    return q.Open(error) && CreateAndName(q, options, face, error);
}

bool ListFonts(const Options &options, std::string &error)
{
    // As the library builds its catalog: the faces first, then every
    // style and script of each face.
    Listing l;
    l.dc = CreateCompatibleDC(nullptr);
    if (!l.dc) {
        error = "device context: CreateCompatibleDC failed";
        return false;
    }
    LOGFONTA request;
    memset(&request, 0, sizeof request);
    // With DEFAULT_CHARSET GDI reports fonts of every character set. An empty face name then
    // yields all faces, and a given name all styles and scripts of that face.
    request.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(l.dc, &request, CollectFace, reinterpret_cast<LPARAM>(&l), 0);
    // CollectStyle adds to `rows` only, so `faces` does not change while this loop walks it.
    for (const std::string &face : l.faces) {
        lstrcpyA(request.lfFaceName, face.c_str());
        EnumFontFamiliesExA(l.dc, &request, CollectStyle, reinterpret_cast<LPARAM>(&l), 0);
    }

    std::vector<FontRow> rows;
    // A holding of 0 means no character was asked for. The name test stands first, so that a font
    // is created in Holds only for rows that pass it.
    for (const FontRow &r : l.rows)
        if ((options.listFace.empty() || (r.western && Matches(options.listFace, r))) &&
            (!options.holding || Holds(l.dc, r, options.holding)))
            rows.push_back(r);
    // Not earlier, as Holds above still selects fonts into this context.
    DeleteDC(l.dc);
    // Tested before the face-only message, so that a search with both conditions names both. A
    // listing with neither condition may be empty without being an error.
    if (rows.empty() && options.holding) {
        char name[16];
        snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(options.holding));
        error = std::string("--holding ") + name + ": no installed TrueType font" +
                (options.listFace.empty() ? "" : " matching '" + options.listFace + "'") + " has it" +
                (options.holding > 0xFFFF ? " (no character beyond U+FFFF can be drawn)" : "");
        return false;
    }
    if (rows.empty() && !options.listFace.empty()) {
        error = "--list-fonts '" + AnsiToUtf8(options.listFace) + "': no installed TrueType font matches";
        return false;
    }
    if (options.json) {
        printf("[");
        for (size_t i = 0; i < rows.size(); ++i) {
            const FontRow &r = rows[i];
            std::string charsets;
            for (int c : r.charsets)
                charsets += (charsets.empty() ? "" : ", ") + std::to_string(c);
            printf(
                "%s\n  {\"face\": %s, \"style\": %s, \"weight\": %d, \"italic\": %s, "
                "\"charset\": %d, \"charsets\": [%s], \"pitch\": \"%s\"}",
                i ? "," : "", JsonString(r.face).c_str(), JsonString(r.style).c_str(), static_cast<int>(r.weight),
                r.italic ? "true" : "false", r.charsets[0], charsets.c_str(), PitchName(r.pitch));
        }
        // With no rows this closes the bracket at once and prints [], still valid JSON.
        printf("%s]\n", rows.empty() ? "" : "\n");
        return true;
    }
    for (const FontRow &r : rows) {
        // Padded by characters, not bytes, in UTF-8 for the terminal.
        std::string line = AnsiToUtf8(r.face);
        // Counts the bytes that do not continue a UTF-8 sequence: IPAゴシック has 15 bytes but 7
        // characters, so it gets 25 spaces. A name of 32 characters or more gets none.
        size_t shown = 0;
        for (char c : line)
            shown += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        line.append(shown < 32 ? 32 - shown : 0, ' ');
        line += " " + AnsiToUtf8(r.style) + ", weight " + std::to_string(r.weight) + (r.italic ? ", italic" : "") +
                (r.pitch == FIXED_PITCH ? ", fixed pitch" : "");
        printf("%s\n", line.c_str());
    }
    return true;
}

bool MeasureText(const Options &options, const std::string &ansi, std::string &error)
{
    QueryContext q;
    UsedFace face;
    if (!q.Open(error) || !CreateAndName(q, options, face, error))
        return false;
    SIZE extent = {0, 0};
    const int32_t measured = ZNV_GetTextExtent(q.context, ansi.c_str(), &extent);
    TEXTMETRICA tm;
    memset(&tm, 0, sizeof tm);
    const int32_t metrics = ZNV_GetTextMetrics(q.context, &tm);
    // Both calls are made before either result is tested, so the message can give the two return
    // codes together.
    if (measured != 0 || metrics != 0) {
        error = "font '" + AnsiToUtf8(options.face) + "': the library could not measure (" + std::to_string(measured) +
                ", " + std::to_string(metrics) + ")";
        return false;
    }
    if (options.json) {
        // The outer weight and italic are those requested; the ones under "metrics" come from the
        // font in use and may differ. "matched" is null when no installed face matches, while
        // "face" still names the one drawn with.
        printf(
            "{\"requested\": %s, \"face\": %s, \"matched\": %s, \"asked\": %s,\n"
            " \"weight\": %d, \"italic\": %s, \"styleFromFace\": {\"bold\": %s, \"italic\": %s},\n"
            " \"extent\": {\"width\": %d, \"height\": %d},\n"
            " \"metrics\": {\"height\": %d, \"ascent\": %d, \"descent\": %d, "
            "\"internalLeading\": %d, \"externalLeading\": %d,\n"
            "  \"aveCharWidth\": %d, \"maxCharWidth\": %d, \"weight\": %d, "
            "\"italic\": %d, \"underlined\": %d, \"struckOut\": %d, \"charSet\": %d},\n"
            " \"codePage\": %u}\n",
            JsonString(face.requested).c_str(), JsonString(face.used).c_str(),
            face.installed ? JsonString(face.matched).c_str() : "null", face.Asked() ? "true" : "false", options.weight,
            options.italic ? "true" : "false", options.weightFromFace ? "true" : "false",
            options.italicFromFace ? "true" : "false", int(extent.cx), int(extent.cy), int(tm.tmHeight),
            int(tm.tmAscent), int(tm.tmDescent), int(tm.tmInternalLeading), int(tm.tmExternalLeading),
            int(tm.tmAveCharWidth), int(tm.tmMaxCharWidth), int(tm.tmWeight), int(tm.tmItalic), int(tm.tmUnderlined),
            int(tm.tmStruckOut), int(tm.tmCharSet), AnsiCodePage());
        return true;
    }
    printf("face      %s%s\n", AnsiToUtf8(face.used).c_str(),
           face.installed ? "" : " (no installed face matches: the library fell back)");
    printf("request   '%s', weight %d%s%s\n", AnsiToUtf8(face.requested).c_str(), options.weight,
           options.italic ? ", italic" : "",
           options.weightFromFace || options.italicFromFace ? " (style from the face words)" : "");
    printf("extent    %d x %d\n", int(extent.cx), int(extent.cy));
    printf(
        "metrics   height %d, ascent %d, descent %d, internal leading %d, external "
        "leading %d\n          average width %d, maximum width %d, weight %d%s\n",
        int(tm.tmHeight), int(tm.tmAscent), int(tm.tmDescent), int(tm.tmInternalLeading), int(tm.tmExternalLeading),
        int(tm.tmAveCharWidth), int(tm.tmMaxCharWidth), int(tm.tmWeight), int(tm.tmItalic) ? ", italic" : "");
    return true;
}
