#include "font_info.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "canvas.h"
#include "drawing.h"
#include "ansi_text.h"
#include "json.h"

namespace {

// A context bound to a small frame buffer, whose memory DC answers the
// font queries.
struct QueryContext {
    ZNV_Context *context = nullptr;
    Canvas canvas;

    bool Open(std::string &error)
    {
        context = ZNV_Initialize();
        if (!context) {
            error = "library: ZNV_Initialize failed";
            return false;
        }
        CreateCanvas(canvas, TargetKind::FrameBuffer, ZNV_FORMAT_1BPP, 8, 8, error);
        if (!BindCanvas(context, canvas)) {
            error = "library: ZNV_SetDevice failed";
            return false;
        }
        return true;
    }
    ~QueryContext()
    {
        if (context)
            ZNV_Release(context);
        DestroyCanvas(canvas);
    }
};

int CALLBACK CollectFont(ZNV_FontDesc *font, LPARAM user)
{
    reinterpret_cast<std::vector<ZNV_FontDesc> *>(user)->push_back(*font);
    return 1;
}

std::string Face(const ZNV_FontDesc &font)
{
    return std::string(font.faceName, strnlen(font.faceName, sizeof font.faceName));
}

} // namespace

bool ListFonts(const Options &options, std::string &error)
{
    QueryContext q;
    if (!q.Open(error))
        return false;
    std::vector<ZNV_FontDesc> fonts;
    ZNV_EnumFonts(q.context, options.listFace.empty() ? nullptr : options.listFace.c_str(),
                  CollectFont, reinterpret_cast<LPARAM>(&fonts));
    if (options.json) {
        printf("[");
        for (size_t i = 0; i < fonts.size(); ++i) {
            const ZNV_FontDesc &f = fonts[i];
            printf("%s\n  {\"face\": %s, \"height\": %d, \"width\": %d, \"weight\": %d, "
                   "\"italic\": %d, \"underline\": %d, \"strikeOut\": %d}",
                   i ? "," : "", JsonString(Face(f)).c_str(), f.height, f.width, f.weight,
                   f.italic, f.underline, f.strikeOut);
        }
        printf("%s]\n", fonts.empty() ? "" : "\n");
        return true;
    }
    // A font may be reported many times (once for each script it covers,
    // and once for each report of its face): one line each, with the count.
    std::vector<std::pair<std::string, size_t>> lines;
    for (const ZNV_FontDesc &f : fonts) {
        std::string line = Face(f);
        line.resize(std::max<size_t>(line.size(), 32), ' ');
        line += " weight " + std::to_string(f.weight) + (f.italic ? ", italic" : "") +
                (f.underline ? ", underline" : "") + (f.strikeOut ? ", strikeout" : "");
        auto same = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::pair<std::string, size_t> &l) { return l.first == line; });
        if (same == lines.end())
            lines.emplace_back(line, 1);
        else
            ++same->second;
    }
    for (const auto &l : lines) {
        if (l.second > 1)
            printf("%s (reported %zu times)\n", l.first.c_str(), l.second);
        else
            printf("%s\n", l.first.c_str());
    }
    if (fonts.empty() && !options.listFace.empty())
        fprintf(stderr, "znv-render: no installed TrueType font of face '%s'\n",
                options.listFace.c_str());
    return true;
}

bool MeasureText(const Options &options, const std::string &ansi, std::string &error)
{
    QueryContext q;
    if (!q.Open(error))
        return false;
    ZNV_FontDesc font = MakeFontDesc(options);
    const int32_t created = ZNV_CreateFont(q.context, &font);
    if (created != 0) {
        error = "font '" + options.face + "': ZNV_CreateFont returned " + std::to_string(created);
        return false;
    }
    SIZE extent = {0, 0};
    const int32_t measured = ZNV_GetTextExtent(q.context, ansi.c_str(), &extent);
    TEXTMETRICA tm;
    memset(&tm, 0, sizeof tm);
    const int32_t metrics = ZNV_GetTextMetrics(q.context, &tm);
    if (measured != 0 || metrics != 0) {
        error = "font '" + options.face + "': the library could not measure (" +
                std::to_string(measured) + ", " + std::to_string(metrics) + ")";
        return false;
    }
    const std::string face = Face(font);
    // A request that matched names an installed face now; one that did not
    // keeps its own text, and the library chose a fallback face.
    std::vector<ZNV_FontDesc> same;
    ZNV_EnumFonts(q.context, face.c_str(), CollectFont, reinterpret_cast<LPARAM>(&same));
    const bool installed = !same.empty();
    if (options.json) {
        printf("{\"face\": %s, \"installed\": %s, \"extent\": {\"width\": %d, \"height\": %d},\n"
               " \"metrics\": {\"height\": %d, \"ascent\": %d, \"descent\": %d, "
               "\"internalLeading\": %d, \"externalLeading\": %d,\n"
               "  \"aveCharWidth\": %d, \"maxCharWidth\": %d, \"weight\": %d, "
               "\"italic\": %d, \"underlined\": %d, \"struckOut\": %d, \"charSet\": %d},\n"
               " \"codePage\": %u}\n",
               JsonString(face).c_str(), installed ? "true" : "false", extent.cx, extent.cy, tm.tmHeight, tm.tmAscent,
               tm.tmDescent, tm.tmInternalLeading, tm.tmExternalLeading, tm.tmAveCharWidth,
               tm.tmMaxCharWidth, tm.tmWeight, tm.tmItalic, tm.tmUnderlined, tm.tmStruckOut,
               tm.tmCharSet, AnsiCodePage());
        return true;
    }
    printf("face      %s%s\n", face.c_str(),
           installed ? "" : " (no installed face matches: the library fell back)");
    printf("extent    %d x %d\n", extent.cx, extent.cy);
    printf("metrics   height %d, ascent %d, descent %d, internal leading %d, external "
           "leading %d\n          average width %d, maximum width %d, weight %d%s\n",
           tm.tmHeight, tm.tmAscent, tm.tmDescent, tm.tmInternalLeading, tm.tmExternalLeading,
           tm.tmAveCharWidth, tm.tmMaxCharWidth, tm.tmWeight, tm.tmItalic ? ", italic" : "");
    return true;
}
