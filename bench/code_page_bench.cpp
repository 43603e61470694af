// Cost per drawn character of text in UTF-8 as the ANSI code page (65001)
// beside the same text in the code pages of one and two bytes: the ASCII
// paragraph in code page 1252 and in UTF-8 (Liberation Sans, 16 px), and
// Japanese text in code page 932 and in UTF-8 (IPA Gothic, 16 px). Each
// benchmark sets the process's code page through the test hook, so one run
// compares them all.
//
// The font set is the build's East Asian set (../fontsets/cjk), or the one
// ZNV_BENCH_FONTCONFIG names.
//
//   build/<dir>/bench/code_page_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <znvgdi_testing.h>

#include "context/context.h"
#include "paragraph.h"
#include "standard_fonts.h"

namespace {

const int SIDE = 1024;

// Japanese prose of kana and kanji with a few ASCII signs: 12 lines.
const char16_t kJapanese[] =
    u"\u6e2f\u306e\u706f\u308a\u304c\u3072\u3068\u3064\u305a\u3064\u3068\u3082\u308a\u3001\u5915\u65b9\u306e"
    u"\u8239\u304c\u9632\u6ce2\u5824\u3092\u56de\u3063\u305f\u3002\n";

struct Text {
    std::string bytes;
    int64_t characters = 0;  // drawn: everything but the line breaks
};

// The Japanese lines in a code page, twelve times over.
Text JapaneseIn(UINT codePage)
{
    Text t;
    const WCHAR *wide = reinterpret_cast<const WCHAR *>(kJapanese);
    const int units = (int)(sizeof kJapanese / sizeof kJapanese[0]) - 1;
    char bytes[512];
    const int n = WideCharToMultiByte(codePage, 0, wide, units, bytes, sizeof bytes, nullptr, nullptr);
    for (int line = 0; line < 12; ++line)
        t.bytes.append(bytes, (size_t)(n > 0 ? n : 0));
    t.characters = 12 * (units - 1);
    return t;
}

Text Ascii()
{
    Text t;
    t.bytes.assign(kParagraph, (size_t)kParagraphLength);
    for (char c : t.bytes)
        t.characters += c != '\n';
    return t;
}

struct Case {
    UINT codePage;
    const char *face;
    bool japanese;
};

void Draw(benchmark::State &state, Case c)
{
    znvgdi_SetAnsiCodePage(c.codePage);
    if (GetACP() != c.codePage) {
        state.SkipWithError("the code page could not be set");
        return;
    }
    const Text text = c.japanese ? JapaneseIn(c.codePage) : Ascii();
    std::vector<uint32_t> pixels((size_t)SIDE * SIDE, 0u);
    ZNV_BitmapTarget target;
    memset(&target, 0, sizeof target);
    target.format = ZNV_FORMAT_32BPP;
    target.width = SIDE - 1;
    target.height = SIDE + 1;
    target.stride = SIDE;
    target.pixels = pixels.data();
    ZNV_Context *context = ZNV_Initialize();
    ZNV_SetDevice(context, nullptr, 0, &target, 0);
    ZNV_FontDesc font;
    memset(&font, 0, sizeof font);
    font.height = -16;
    font.weight = 400;
    strcpy(font.faceName, c.face);
    if (ZNV_CreateFont(context, &font) != 0) {
        state.SkipWithError("no font");
        ZNV_Release(context);
        return;
    }
    ZNV_SetTextColor(context, 0x00FFFFFF);
    ZNV_TextRequest request;
    memset(&request, 0, sizeof request);
    request.text = text.bytes.c_str();
    request.length = (int32_t)text.bytes.size();
    for (auto _ : state)
        ZNV_ExtTextOut(context, 8, 1000, &request, &font);
    state.counters["per_character"] = benchmark::Counter((double)state.iterations() * (double)text.characters,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ZNV_Release(context);
}

void Register()
{
    const struct {
        const char *name;
        Case c;
    } cases[] = {
        {"Ascii/cp1252", {1252, "Liberation Sans", false}},
        {"Ascii/utf8", {65001, "Liberation Sans", false}},
        {"Japanese/cp932", {932, "IPAGothic", true}},
        {"Japanese/utf8", {65001, "IPAGothic", true}},
    };
    for (const auto &c : cases)
        benchmark::RegisterBenchmark(c.name, Draw, c.c);
}

}  // namespace

int main(int argc, char **argv)
{
    if (const char *conf = getenv("ZNV_BENCH_FONTCONFIG"))
        setenv("FONTCONFIG_FILE", conf, 1);
    else
        setenv("FONTCONFIG_FILE", (ProgramDir() + "/../fontsets/cjk/fonts.conf").c_str(), 1);
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
