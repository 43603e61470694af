// Cost of the font subsystem: ZNV_Initialize (whose catalog build is two
// enumeration passes) against the platform's own enumeration of the same
// fonts, and ZNV_CreateFont with a loose description.
//
// The font set is fixed. FONTCONFIG_FILE comes from ZNV_BENCH_FONTCONFIG or
// --fonts-conf=FILE; else --fontset=standard (the tests' 28 DejaVu and
// Liberation fonts, the default) or --fontset=fifty (those, the other six
// DejaVu files, FreeFont and Arimo: 50 files), laid out beside this program.
//
//   build/<dir>/bench/fonts_bench --fontset=fifty [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "context/context.h"
#include "fonts/catalog.h"
#include "standard_fonts.h"

namespace {

const char *const kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const char *const kLiberation = "/usr/share/fonts/truetype/liberation2/";
const char *const kFreeFont = "/usr/share/fonts/truetype/freefont/";
const char *const kCroscore = "/usr/share/fonts/truetype/croscore/";

struct FontFile {
    const char *dir;
    const char *name;
};

const FontFile kStandard[] = {
    {kDejaVu, "DejaVuSans.ttf"},
    {kDejaVu, "DejaVuSans-Bold.ttf"},
    {kDejaVu, "DejaVuSans-Oblique.ttf"},
    {kDejaVu, "DejaVuSans-BoldOblique.ttf"},
    {kDejaVu, "DejaVuSansCondensed.ttf"},
    {kDejaVu, "DejaVuSansCondensed-Bold.ttf"},
    {kDejaVu, "DejaVuSansCondensed-Oblique.ttf"},
    {kDejaVu, "DejaVuSansCondensed-BoldOblique.ttf"},
    {kDejaVu, "DejaVuSansMono.ttf"},
    {kDejaVu, "DejaVuSansMono-Bold.ttf"},
    {kDejaVu, "DejaVuSansMono-Oblique.ttf"},
    {kDejaVu, "DejaVuSansMono-BoldOblique.ttf"},
    {kDejaVu, "DejaVuSerif.ttf"},
    {kDejaVu, "DejaVuSerif-Bold.ttf"},
    {kDejaVu, "DejaVuSerif-Italic.ttf"},
    {kDejaVu, "DejaVuSerif-BoldItalic.ttf"},
    {kLiberation, "LiberationSans-Regular.ttf"},
    {kLiberation, "LiberationSans-Bold.ttf"},
    {kLiberation, "LiberationSans-Italic.ttf"},
    {kLiberation, "LiberationSans-BoldItalic.ttf"},
    {kLiberation, "LiberationSerif-Regular.ttf"},
    {kLiberation, "LiberationSerif-Bold.ttf"},
    {kLiberation, "LiberationSerif-Italic.ttf"},
    {kLiberation, "LiberationSerif-BoldItalic.ttf"},
    {kLiberation, "LiberationMono-Regular.ttf"},
    {kLiberation, "LiberationMono-Bold.ttf"},
    {kLiberation, "LiberationMono-Italic.ttf"},
    {kLiberation, "LiberationMono-BoldItalic.ttf"},
};

// With the standard set, 50 files.
const FontFile kFiftyExtra[] = {
    {kDejaVu, "DejaVuSans-ExtraLight.ttf"},
    {kDejaVu, "DejaVuMathTeXGyre.ttf"},
    {kDejaVu, "DejaVuSerifCondensed.ttf"},
    {kDejaVu, "DejaVuSerifCondensed-Bold.ttf"},
    {kDejaVu, "DejaVuSerifCondensed-Italic.ttf"},
    {kDejaVu, "DejaVuSerifCondensed-BoldItalic.ttf"},
    {kFreeFont, "FreeSans.ttf"},
    {kFreeFont, "FreeSansBold.ttf"},
    {kFreeFont, "FreeSansOblique.ttf"},
    {kFreeFont, "FreeSansBoldOblique.ttf"},
    {kFreeFont, "FreeSerif.ttf"},
    {kFreeFont, "FreeSerifBold.ttf"},
    {kFreeFont, "FreeSerifItalic.ttf"},
    {kFreeFont, "FreeSerifBoldItalic.ttf"},
    {kFreeFont, "FreeMono.ttf"},
    {kFreeFont, "FreeMonoBold.ttf"},
    {kFreeFont, "FreeMonoOblique.ttf"},
    {kFreeFont, "FreeMonoBoldOblique.ttf"},
    {kCroscore, "Arimo-Regular.ttf"},
    {kCroscore, "Arimo-Bold.ttf"},
    {kCroscore, "Arimo-Italic.ttf"},
    {kCroscore, "Arimo-BoldItalic.ttf"},
};

std::string gSetError;  // set when the font set could not be laid out

// A folder of links to the files and a fonts.conf naming only that folder.
std::string LayOut(const std::string &name, const std::vector<FontFile> &files)
{
    std::string root = ProgramDir() + "/fontsets-bench/" + name;
    std::string fonts = root + "/fonts";
    mkdir((ProgramDir() + "/fontsets-bench").c_str(), 0755);
    mkdir(root.c_str(), 0755);
    mkdir(fonts.c_str(), 0755);
    mkdir((root + "/cache").c_str(), 0755);
    for (const FontFile &file : files) {
        std::string source = std::string(file.dir) + file.name;
        if (access(source.c_str(), R_OK) != 0)
            gSetError += " missing " + source + ";";
        std::string link = fonts + "/" + file.name;
        unlink(link.c_str());
        if (symlink(source.c_str(), link.c_str()) != 0)
            gSetError += " cannot link " + link + ";";
    }
    std::ofstream conf(root + "/fonts.conf");
    conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
         << "<fontconfig>\n  <dir>" << fonts << "</dir>\n  <cachedir>" << root << "/cache</cachedir>\n</fontconfig>\n";
    return root + "/fonts.conf";
}

void ChooseFonts(int *argc, char **argv)
{
    std::string conf;
    std::string set = "standard";
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        if (strncmp(argv[i], "--fonts-conf=", 13) == 0)
            conf = argv[i] + 13;
        else if (strncmp(argv[i], "--fontset=", 10) == 0)
            set = argv[i] + 10;
        else
            argv[kept++] = argv[i];
    }
    *argc = kept;
    if (const char *env = getenv("ZNV_BENCH_FONTCONFIG"))
        conf = env;
    if (conf.empty()) {
        std::vector<FontFile> files(std::begin(kStandard), std::end(kStandard));
        if (set == "fifty")
            files.insert(files.end(), std::begin(kFiftyExtra), std::end(kFiftyExtra));
        else if (set != "standard")
            gSetError = " unknown font set " + set;
        conf = LayOut(set, files);
    }
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    benchmark::AddCustomContext("fonts.conf", conf);
}

int CALLBACK CountFont(const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM param)
{
    ++*reinterpret_cast<int *>(param);
    return 1;
}

// The distinct face names of one pass (it reports a face once a script),
// for the per-face passes.
int CALLBACK CollectFace(const LOGFONTA *font, const TEXTMETRICA *, DWORD, LPARAM param)
{
    std::vector<std::string> &faces = *reinterpret_cast<std::vector<std::string> *>(param);
    if (faces.empty() || faces.back() != font->lfFaceName)
        faces.emplace_back(font->lfFaceName);
    return 1;
}

int CatalogSize(const ZNV_Context *context)
{
    int count = 0;
    for (const FontEntry *entry = context->fonts; entry; entry = entry->next)
        ++count;
    return count;
}

// The platform's own walk over every font: one pass for the faces, one
// pass per face for its fonts (every script), with a callback that only
// counts.
void BM_PlatformEnumeration(benchmark::State &state)
{
    if (!gSetError.empty())
        state.SkipWithError(gSetError.c_str());
    int reports = 0;
    for (auto _ : state) {
        HDC dc = CreateCompatibleDC(nullptr);
        LOGFONTA request;
        memset(&request, 0, sizeof request);
        request.lfCharSet = DEFAULT_CHARSET;
        std::vector<std::string> faces;
        EnumFontFamiliesExA(dc, &request, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
        reports = 0;
        for (const std::string &face : faces) {
            lstrcpyA(request.lfFaceName, face.c_str());
            EnumFontFamiliesExA(dc, &request, CountFont, reinterpret_cast<LPARAM>(&reports), 0);
        }
        DeleteDC(dc);
        benchmark::DoNotOptimize(reports);
    }
    state.counters["reports"] = reports;
}
BENCHMARK(BM_PlatformEnumeration)->Unit(benchmark::kMicrosecond);

// One pass over the families only (what the first pass costs).
void BM_PlatformFamilies(benchmark::State &state)
{
    if (!gSetError.empty())
        state.SkipWithError(gSetError.c_str());
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA request;
    memset(&request, 0, sizeof request);
    request.lfCharSet = DEFAULT_CHARSET;
    int reports = 0;
    for (auto _ : state) {
        reports = 0;
        EnumFontFamiliesExA(dc, &request, CountFont, reinterpret_cast<LPARAM>(&reports), 0);
        benchmark::DoNotOptimize(reports);
    }
    DeleteDC(dc);
    state.counters["reports"] = reports;
}
BENCHMARK(BM_PlatformFamilies)->Unit(benchmark::kMicrosecond);

// Context creation with its catalog; the release is left out of the
// time (the clock is stopped around it) and measured with it below.
void BM_Initialize(benchmark::State &state)
{
    if (!gSetError.empty())
        state.SkipWithError(gSetError.c_str());
    int entries = 0;
    for (auto _ : state) {
        ZNV_Context *context = ZNV_Initialize();
        state.PauseTiming();
        entries = CatalogSize(context);
        ZNV_Release(context);
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
}
BENCHMARK(BM_Initialize)->Unit(benchmark::kMicrosecond);

void BM_InitializeAndRelease(benchmark::State &state)
{
    if (!gSetError.empty())
        state.SkipWithError(gSetError.c_str());
    for (auto _ : state)
        ZNV_Release(ZNV_Initialize());
}
BENCHMARK(BM_InitializeAndRelease)->Unit(benchmark::kMicrosecond);

// A context bound to a frame of one pixel's width: font creation needs a
// target's memory DC, and nothing here is drawn.
ZNV_Context *ContextOnTinyFrame(uint32_t (&pixels)[4])
{
    ZNV_BitmapTarget target;
    memset(&target, 0, sizeof target);
    target.format = ZNV_FORMAT_32BPP;
    target.width = 1;
    target.height = 2;
    target.stride = 2;
    target.pixels = pixels;
    ZNV_Context *context = ZNV_Initialize();
    ZNV_SetDevice(context, nullptr, 0, &target, 0);
    return context;
}

// ZNV_CreateFont into a frame buffer's memory DC: restore, delete, match,
// choice, CreateFontA and selection. The loose text is put back every time,
// as the match rewrites it.
void BM_CreateFont(benchmark::State &state, const char *loose)
{
    if (!gSetError.empty())
        state.SkipWithError(gSetError.c_str());
    uint32_t pixels[4] = {};
    ZNV_Context *context = ContextOnTinyFrame(pixels);
    ZNV_FontDesc description;
    memset(&description, 0, sizeof description);
    description.height = -16;
    int32_t result = 0;
    for (auto _ : state) {
        strcpy(description.faceName, loose);
        result = ZNV_CreateFont(context, &description);
        benchmark::DoNotOptimize(result);
    }
    if (result != 0)
        state.SkipWithError("ZNV_CreateFont did not select the font");
    state.SetLabel(std::string(loose) + " -> " + description.faceName);
    ZNV_Release(context);
}
// Two descriptions by turns, so that every call makes its font: what a host
// that switches fonts pays (the one before the last is never the kept one).
void BM_CreateFontByTurns(benchmark::State &state)
{
    if (!gSetError.empty())
        state.SkipWithError(gSetError.c_str());
    uint32_t pixels[4] = {};
    ZNV_Context *context = ContextOnTinyFrame(pixels);
    const char *const loose[2] = {"liberation-serif BOLD", "MONO_dejavu sans bold"};
    ZNV_FontDesc descriptions[2];
    memset(descriptions, 0, sizeof descriptions);
    int32_t result = 0;
    int turn = 0;
    for (auto _ : state) {
        ZNV_FontDesc &description = descriptions[turn];
        description.height = -16;
        strcpy(description.faceName, loose[turn]);
        result |= ZNV_CreateFont(context, &description);
        turn ^= 1;
    }
    if (result != 0)
        state.SkipWithError("ZNV_CreateFont did not select the font");
    ZNV_Release(context);
}
BENCHMARK(BM_CreateFontByTurns)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_CreateFont, loose_bold, "liberation-serif BOLD")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CreateFont, loose_late, "MONO_dejavu sans bold")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CreateFont, no_match, "no such face")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    ChooseFonts(&argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
