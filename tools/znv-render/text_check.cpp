#include "text_check.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <set>

#include "ansi_text.h"
#include "drawing.h"
#include "font_info.h"
#include "query_context.h"

namespace {

// The code page of a font's charset: what the platform's A calls read the
// bytes in for that font.
unsigned CharsetCodePage(unsigned charset)
{
    static const unsigned kTable[][2] = {
        {ANSI_CHARSET, 1252},       {EASTEUROPE_CHARSET, 1250}, {RUSSIAN_CHARSET, 1251}, {GREEK_CHARSET, 1253},
        {TURKISH_CHARSET, 1254},    {HEBREW_CHARSET, 1255},     {ARABIC_CHARSET, 1256},  {BALTIC_CHARSET, 1257},
        {VIETNAMESE_CHARSET, 1258}, {THAI_CHARSET, 874},        {SHIFTJIS_CHARSET, 932}, {GB2312_CHARSET, 936},
        {HANGUL_CHARSET, 949},      {CHINESEBIG5_CHARSET, 950}, {JOHAB_CHARSET, 1361},
    };
    for (const auto &row : kTable)
        if (row[0] == charset)
            return row[1];
    return 0;
}

// The characters of `bytes` in `codePage`; empty when they do not convert.
std::vector<WCHAR> Decode(unsigned codePage, const char *bytes, int count)
{
    WCHAR wide[4];
    const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, count, wide, 4);
    return n > 0 ? std::vector<WCHAR>(wide, wide + n) : std::vector<WCHAR>();
}

bool Blank(unsigned c)
{
    return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// One glyph as the platform gives it: its metrics and bits, from the A
// call or (`wide`) the W call.
std::string GlyphBits(HDC dc, UINT code, UINT format, bool wide = false)
{
    static const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm;
    memset(&gm, 0, sizeof gm);
    auto fetch = [&](DWORD size, void *buffer) {
        return wide ? GetGlyphOutlineW(dc, code, format, &gm, size, buffer, &identity)
                    : GetGlyphOutlineA(dc, code, format, &gm, size, buffer, &identity);
    };
    const DWORD size = fetch(0, nullptr);
    if (size == GDI_ERROR)
        return std::string();
    std::string bits(reinterpret_cast<const char *>(&gm), sizeof gm);
    if (size > 0 && size < (1u << 24)) {
        std::string data(size, '\0');
        fetch(size, &data[0]);
        bits += data;
    }
    return bits;
}

// Under UTF-8 the library draws each character's glyph by its UTF-16
// units: characters beyond U+FFFF are two missing glyphs, on Windows too.
void CheckUtf8Text(HDC dc, const std::string &utf8, const std::string &notdef, TextFindings &findings)
{
    std::set<unsigned> seen;
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::vector<WCHAR> wide(count > 0 ? static_cast<size_t>(count) : 0);
    if (count > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), count);
    for (size_t i = 0; i < wide.size() && seen.size() < 4096; ++i) {
        unsigned c = wide[i];
        const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
                          wide[i + 1] < 0xE000;
        if (pair)
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
        if (!seen.insert(c).second || Blank(c) || c == 0xFFFD)
            continue;
        if (c > 0xFFFF || GlyphBits(dc, c, GGO_BITMAP, true) == notdef)
            findings.missing.push_back(c);
    }
}

std::string Names(const std::vector<unsigned> &chars, const std::vector<std::string> *as)
{
    std::string list;
    for (size_t i = 0; i < chars.size() && i < 8; ++i) {
        list += (i ? ", " : "") + CharacterName(chars[i]);
        if (as)
            list += " as '" + (*as)[i] + "'";
    }
    if (chars.size() > 8)
        list += ", ...";
    return list;
}

std::string Count(size_t n)
{
    return std::to_string(n) + (n == 1 ? " character" : " characters");
}

}  // namespace

bool CheckText(const Options &options, const std::string &ansi, TextFindings &findings, std::string &error)
{
    findings = TextFindings();
    QueryContext q;
    if (!q.Open(error))
        return false;
    ZNV_FontDesc font = MakeFontDesc(options);
    if (ZNV_CreateFont(q.context, &font) != 0)
        return true;  // the draw reports it
    TEXTMETRICA tm;
    memset(&tm, 0, sizeof tm);
    if (!GetTextMetricsA(q.dc, &tm) || tm.tmCharSet == SYMBOL_CHARSET)
        return true;  // a symbol font draws its own glyphs for every byte
    const unsigned textCodePage = GetACP();
    findings.fontCodePage = CharsetCodePage(tm.tmCharSet);
    const std::string notdef = GlyphBits(q.dc, 0, GGO_BITMAP | GGO_GLYPH_INDEX);
    if (textCodePage == CP_UTF8) {
        // The library draws the characters themselves: no charset to miss.
        CheckUtf8Text(q.dc, ansi, notdef, findings);
        return true;
    }

    // Each distinct character once, stepped as the library steps: two
    // bytes where the first is a lead byte of the code page.
    std::set<std::string> seen;
    for (size_t i = 0; i < ansi.size() && seen.size() < 4096;) {
        const int n = IsDBCSLeadByte(static_cast<BYTE>(ansi[i])) && i + 1 < ansi.size() ? 2 : 1;
        const std::string bytes = ansi.substr(i, static_cast<size_t>(n));
        i += static_cast<size_t>(n);
        if (!seen.insert(bytes).second)
            continue;
        const std::vector<WCHAR> meant = Decode(textCodePage, bytes.data(), n);
        if (meant.size() != 1 || Blank(meant[0]))
            continue;
        if (findings.fontCodePage != textCodePage) {
            const std::vector<WCHAR> drawn = findings.fontCodePage ? Decode(findings.fontCodePage, bytes.data(), n)
                                                                   : std::vector<WCHAR>();
            if (drawn != meant) {
                // What the other code page reads, in UTF-8 for the message.
                std::string as;
                for (WCHAR c : drawn) {
                    char name[8];
                    const int k = WideCharToMultiByte(CP_UTF8, 0, &c, 1, name, sizeof name, nullptr, nullptr);
                    as.append(name, static_cast<size_t>(k > 0 ? k : 0));
                }
                findings.wrong.push_back(meant[0]);
                findings.as.push_back(drawn.empty() ? "?" : as);
                continue;
            }
        }
        const UINT code = n == 2 ? (static_cast<BYTE>(bytes[0]) << 8 | static_cast<BYTE>(bytes[1]))
                                 : static_cast<BYTE>(bytes[0]);
        if (GlyphBits(q.dc, code, GGO_BITMAP) == notdef)
            findings.missing.push_back(meant[0]);
    }
    return true;
}

bool ReportDrawnText(const Options &options, const std::string &ansi, std::string &error)
{
    UsedFace face;
    if (!FindUsedFace(options, face, error))
        return false;
    TextFindings found;
    if (!CheckText(options, ansi, found, error))
        return false;
    // The face drawn when it is not the one asked for: a note, as the
    // picture is still what the request gives.
    std::vector<std::string> told;
    if (!face.Asked())
        told.push_back(face.installed
                           ? "matched '" + AnsiToUtf8(face.matched) + "', drawn with '" + AnsiToUtf8(face.used) + "'"
                           : "no installed face matches; drawn with '" + AnsiToUtf8(face.used) + "'");
    const size_t notes = told.size();
    const std::string used = "'" + AnsiToUtf8(face.used) + "'";
    if (!found.wrong.empty())
        told.push_back(used + " has no charset for code page " + std::to_string(GetACP()) + ", so " +
                       Count(found.wrong.size()) + " come out as code page " + std::to_string(found.fontCodePage) +
                       " reads them: " + Names(found.wrong, &found.as) + "; choose a face that holds the script");
    if (!found.missing.empty())
        told.push_back(used + " has no glyph for " + Count(found.missing.size()) + ": " +
                       Names(found.missing, nullptr));
    if (told.empty())
        return true;
    const std::string asked = "font '" + AnsiToUtf8(options.face) + "': ";
    if (options.strict) {
        error = asked + told[0];
        for (size_t i = 1; i < told.size(); ++i)
            error += "; " + told[i];
        error += " (--strict)";
        return false;
    }
    for (size_t i = 0; i < told.size(); ++i)
        fprintf(stderr, "znv-render: %s%s%s\n", i < notes ? "" : "warning: ", asked.c_str(), told[i].c_str());
    return true;
}
