// Cost of znvgdi's font engine: a glyph query served by the glyph cache, a
// glyph under a matrix never seen before (its outline cached), and loading
// the installed-font list for 28, 50 and 500 font files.
//
// Fonts: every font file under /usr/share/fonts/truetype/{dejavu,
// liberation2,freefont,croscore}, linked into folders beside this program
// (the 500 set links each file several times under other names), each with
// its own fonts.conf, so results do not depend on the machine's fonts.
//
//   build/<dir>/bench/platform_fonts_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <znvgdi.h>
#include <znvgdi_testing.h>

#include <dirent.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "standard_fonts.h"

namespace {

std::vector<std::string> SystemFontFiles()
{
    std::vector<std::string> files;
    for (const char *dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation2",
                            "/usr/share/fonts/truetype/freefont", "/usr/share/fonts/truetype/croscore"}) {
        DIR *d = opendir(dir);
        if (!d)
            continue;
        while (dirent *e = readdir(d)) {
            std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ttf") == 0)
                files.push_back(std::string(dir) + "/" + name);
        }
        closedir(d);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Lays out a folder of `count` font links and returns its fonts.conf.
std::string FontSet(const std::string &name, size_t count)
{
    std::vector<std::string> files = SystemFontFiles();
    std::string root = ProgramDir() + "/platform_fonts_" + name;
    std::string fonts = root + "/fonts";
    mkdir(root.c_str(), 0755);
    mkdir(fonts.c_str(), 0755);
    mkdir((root + "/cache").c_str(), 0755);
    for (size_t i = 0; i < count && !files.empty(); i++) {
        std::string link = fonts + "/" + std::to_string(i) + "-" +
                           files[i % files.size()].substr(files[i % files.size()].rfind('/') + 1);
        symlink(files[i % files.size()].c_str(), link.c_str());
    }
    std::string conf = root + "/fonts.conf";
    std::ofstream out(conf);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
        << "  <dir>" << fonts << "</dir>\n  <cachedir>" << root << "/cache</cachedir>\n</fontconfig>\n";
    return conf;
}

void UseFontSet(const std::string &name, size_t count)
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    static std::string current;
    if (current == name)
        return;
    setenv("FONTCONFIG_FILE", FontSet(name, count).c_str(), 1);
    znvgdi_ReloadFonts();
    current = name;
}

MAT2 Rotation(double degrees)
{
    double a = degrees * 3.14159265359 / 180.0;
    auto fx = [](double v) {
        LONG l = LONG(v * 65536.0);
        FIXED f;
        f.fract = WORD(l & 0xffff);
        f.value = SHORT(l >> 16);
        return f;
    };
    MAT2 m;
    m.eM11 = fx(std::cos(a));
    m.eM12 = fx(std::sin(a));
    m.eM21 = fx(-std::sin(a));
    m.eM22 = fx(std::cos(a));
    return m;
}

struct Drawing {
    HDC dc = nullptr;
    HFONT font = nullptr;
    Drawing()
    {
        UseFontSet("standard", 28);
        dc = CreateCompatibleDC(nullptr);
        font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
        SelectObject(dc, font);
    }
    ~Drawing()
    {
        DeleteDC(dc);
        DeleteObject(font);
    }
};

const char kText[] = "Sphinx of black quartz, judge my vow";

// Size query and fetch of glyphs already in the cache, as a draw does them.
void BM_CachedGlyphQuery(benchmark::State &state)
{
    Drawing d;
    MAT2 m = Rotation(30);
    unsigned char buffer[4096];
    GLYPHMETRICS gm;
    for (const char *p = kText; *p; p++)
        GetGlyphOutlineA(d.dc, UINT((unsigned char)*p), GGO_BITMAP, &gm, 0, nullptr, &m);
    size_t i = 0;
    for (auto _ : state) {
        UINT code = (unsigned char)kText[i];
        if (++i == sizeof kText - 1)
            i = 0;
        DWORD size = GetGlyphOutlineA(d.dc, code, GGO_BITMAP, &gm, 0, nullptr, &m);
        if (size != GDI_ERROR && size > 0)
            GetGlyphOutlineA(d.dc, code, GGO_BITMAP, &gm, size, buffer, &m);
        benchmark::DoNotOptimize(buffer[0]);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CachedGlyphQuery)->ThreadRange(1, 8);

// A 16-pixel glyph under a matrix not seen before (text that turns at
// every draw); the outline is cached after the first draw.
void BM_NewMatrixGlyph(benchmark::State &state)
{
    Drawing d;
    unsigned char buffer[4096];
    GLYPHMETRICS gm;
    double angle = 360.0 * state.thread_index() / state.threads();  // no two threads share a matrix
    MAT2 m0 = Rotation(0.5);
    for (const char *p = kText; *p; p++)
        GetGlyphOutlineA(d.dc, UINT((unsigned char)*p), GGO_BITMAP, &gm, 0, nullptr, &m0);
    size_t i = 0;
    for (auto _ : state) {
        angle += 0.001;  // a new matrix for every glyph (the rotation costs ~30 ns)
        MAT2 m = Rotation(angle);
        UINT code = (unsigned char)kText[i];
        if (++i == sizeof kText - 1)
            i = 0;
        DWORD size = GetGlyphOutlineA(d.dc, code, GGO_BITMAP, &gm, 0, nullptr, &m);
        if (size != GDI_ERROR && size > 0)
            GetGlyphOutlineA(d.dc, code, GGO_BITMAP, &gm, size, buffer, &m);
        benchmark::DoNotOptimize(buffer[0]);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NewMatrixGlyph)->ThreadRange(1, 4);

// What the glyph cache's entries really take from the heap, against what
// its accounting counts: one character under 2000 matrices never seen
// before (its outline loaded once), in a cache large enough to keep all.
void BM_CacheEntryMemory(benchmark::State &state)
{
    Drawing d;
    unsigned char buffer[4096];
    GLYPHMETRICS gm;
    double real = 0, counted = 0;
    int round = 0;
    for (auto _ : state) {
        znvgdi_SetGlyphCacheCapacity(size_t(64) << 20);
        MAT2 first = Rotation(0.25);
        GetGlyphOutlineA(d.dc, 'e', GGO_BITMAP, &gm, 0, nullptr, &first);
        ZNVGDI_GlyphCacheStats before = {};
        znvgdi_GetGlyphCacheStats(&before);
        const size_t heapBefore = mallinfo2().uordblks;
        for (int i = 0; i < 2000; i++) {
            MAT2 m = Rotation(1.0 + 0.01 * i + 0.001 * round);
            DWORD size = GetGlyphOutlineA(d.dc, 'e', GGO_BITMAP, &gm, 0, nullptr, &m);
            if (size != GDI_ERROR && size > 0)
                GetGlyphOutlineA(d.dc, 'e', GGO_BITMAP, &gm, size, buffer, &m);
        }
        const size_t heapAfter = mallinfo2().uordblks;
        ZNVGDI_GlyphCacheStats after = {};
        znvgdi_GetGlyphCacheStats(&after);
        const double glyphs = double(after.glyphs - before.glyphs);
        real = double(heapAfter - heapBefore) / glyphs;
        counted = double(after.bytes - before.bytes) / glyphs;
        ++round;
    }
    znvgdi_SetGlyphCacheCapacity(0);
    state.counters["heap_bytes_per_entry"] = real;
    state.counters["counted_bytes_per_entry"] = counted;
}
BENCHMARK(BM_CacheEntryMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

int CALLBACK Nothing(const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM)
{
    return 1;
}

// Loading the installed-font list without any context: fontconfig's list
// (its cache warm) and each face's names and tables.
void BM_FontListLoad(benchmark::State &state)
{
    size_t count = size_t(state.range(0));
    std::string name = std::to_string(count);
    UseFontSet(name, count);
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    for (auto _ : state) {
        znvgdi_ReloadFonts();
        EnumFontFamiliesExA(nullptr, &lf, Nothing, 0, 0);  // the list loads on first use
    }
    state.counters["fonts"] = double(count);
}
BENCHMARK(BM_FontListLoad)->Arg(28)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
