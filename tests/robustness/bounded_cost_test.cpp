// Draws that once hung, held gigabytes or killed the host: absurd angles,
// absurd fonts, absurd sizes, memory running out, a font file cut short
// under a live font. Each case runs in a child process of its own under a
// watchdog: it must finish (within a generous bound), survive, and give
// the results and pixels stated.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <math.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "context/context.h"
#include "support/dib.h"
#include "support/scene.h"
#include "znvgdi_testing.h"

// Allocation failure on demand: while armed, every operator new of the
// process, the libraries' included, throws.
bool gFailAllocations = false;

void *Allocate(size_t n)
{
    void *p = gFailAllocations ? nullptr : std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void *operator new(size_t n)
{
    return Allocate(n);
}
void *operator new[](size_t n)
{
    return Allocate(n);
}
void *operator new(size_t n, const std::nothrow_t &) noexcept
{
    return gFailAllocations ? nullptr : std::malloc(n ? n : 1);
}
void *operator new[](size_t n, const std::nothrow_t &) noexcept
{
    return gFailAllocations ? nullptr : std::malloc(n ? n : 1);
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete[](void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, size_t) noexcept
{
    std::free(p);
}
void operator delete(void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}

namespace {

const int kWatchdogSeconds = 240;

// Runs `check` in a child; its result is "" or what went wrong.
std::string InChild(const std::function<std::string()> &check)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        return "no fork";
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        try {
            result = check();
        } catch (...) {
            result = "an exception left the library";
        }
        if (write(fds[1], result.data(), result.size()) < 0)
            _exit(3);
        _exit(0);
    }
    close(fds[1]);
    std::string message;
    int waited = 0;
    char buffer[512];
    for (;;) {
        struct pollfd p = {fds[0], POLLIN, 0};
        int ready = poll(&p, 1, 1000);
        if (ready > 0) {
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n > 0) {
                message.append(buffer, size_t(n));
                continue;
            }
            break;  // the child closed its end
        }
        if (ready < 0 && errno != EINTR)
            break;
        if (++waited >= kWatchdogSeconds) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            close(fds[0]);
            return "still running after " + std::to_string(kWatchdogSeconds) + " s";
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status)) + " " + message;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "exit status " + std::to_string(WEXITSTATUS(status)) + " " + message;
    return message;
}

long StatusKiB(const char *field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    size_t n = strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0)
            return std::atol(line.c_str() + n + 1);
    return -1;
}

struct Frame {
    Canvas canvas;
    ZNV_Context *context;
    Frame(int width, int height) : canvas(width, height), context(ZNV_Initialize())
    {
        ZNV_SetDevice(context, nullptr, 0, &canvas.target, 0);
    }
    ~Frame() { ZNV_Release(context); }
    int32_t Draw(const char *face, int32_t height, const std::string &text, int x, int y, bool italic = false,
                 int32_t width = 0)
    {
        ZNV_FontDesc font = Describe(face, height, FW_NORMAL);
        font.italic = italic ? 1 : 0;
        font.width = width;
        ZNV_TextRequest request = MakeRequest(text, 0x00FFFFFF);
        return ZNV_DrwText(&request, x, y, context, &font);
    }
};

// A side x side memory DC over a 32-bit DIB section, bound as a device
// target.
struct DeviceFrame : DibDC {
    int side;
    ZNV_DeviceTarget target;
    ZNV_Context *context;
    explicit DeviceFrame(int s) : DibDC(s, s), side(s)
    {
        memset(&target, 0, sizeof target);
        target.hdc = dc;
        context = ZNV_Initialize();
        ZNV_SetDevice(context, &target, 0, nullptr, 0);
    }
    ~DeviceFrame() { ZNV_Release(context); }
    size_t ink() const
    {
        size_t n = 0;
        for (int i = 0; i < side * side; ++i)
            n += bits[i] != 0;
        return n;
    }
};

std::string Expect(bool ok, const std::string &what)
{
    return ok ? "" : what + "; ";
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A non-finite angle or step: the angle is written back as the arithmetic
// gives it, the result is 0, and no glyph is drawn, on either target.
std::string NonFiniteAngles()
{
    struct Case {
        double angle, step;
        const char *text;
        int32_t height, width;
    };
    const Case cases[] = {
        {kNaN, 0.0, "\x96", -1, 0},    {kInf, 0.0, "\x96", -1, 0},  {-kInf, 0.0, "end.", -10, -30},
        {0.0, kInf, "end.", -10, -30}, {0.0, -kInf, "\x96", -1, 0}, {0.0, kNaN, "Ag", -16, 0},
        {1.0, kNaN, "Ag", -16, 0},
    };
    std::string failures;
    for (const Case &c : cases) {
        std::ostringstream name;
        name << "angle " << c.angle << " step " << c.step << ": ";
        Frame frame(200, 100);
        frame.canvas.target.angle = c.angle;
        frame.canvas.target.rotationStep = c.step;
        failures += Expect(frame.Draw("DejaVu Sans", c.height, c.text, 50, 50, false, c.width) == 0,
                           name.str() + "result");
        failures += Expect(frame.canvas.ink() == 0, name.str() + "frame buffer inked");
        failures += Expect(!std::isfinite(frame.canvas.target.angle), name.str() + "angle became finite");
        DeviceFrame device(64);
        device.target.angle = c.angle;
        device.target.rotationStep = c.step;
        ZNV_FontDesc font = Describe("DejaVu Sans", c.height, FW_NORMAL);
        font.width = c.width;
        std::string text = c.text;
        ZNV_TextRequest request = MakeRequest(text, 0x00FFFFFF);
        failures += Expect(ZNV_DrwText(&request, 20, 40, device.context, &font) == 0, name.str() + "device result");
        failures += Expect(device.ink() == 0, name.str() + "device inked");
    }
    // The same draws at a finite angle do ink: the cases above show the rule,
    // not a font that draws nothing.
    Frame control(200, 100);
    control.canvas.target.angle = 1e300;
    control.Draw("DejaVu Sans", -16, "Ag", 50, 50);
    failures += Expect(control.canvas.ink() > 0, "a huge finite angle drew nothing");
    return failures;
}

// "A" of the tall font is 32,768 pixels tall at a 32-pixel em: refused
// before rasterizing and stepped over; "B" beside it is drawn.
std::string TallGlyphFont()
{
    std::string failures;
    Frame frame(200, 100);
    failures += Expect(frame.Draw("Hostile Tall", -32, "AB", 20, 60) == 0, "result");
    failures += Expect(frame.canvas.ink() > 0, "B not drawn");
    GLYPHMETRICS gm;
    MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(-32, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Hostile Tall");
    HGDIOBJ old = SelectObject(dc, font);
    failures += Expect(GetGlyphOutlineA(dc, 'A', GGO_BITMAP, &gm, 0, nullptr, &identity) == GDI_ERROR,
                       "a 32,768-pixel bitmap was not refused");
    failures += Expect(GetGlyphOutlineA(dc, 'B', GGO_BITMAP, &gm, 0, nullptr, &identity) != GDI_ERROR, "B refused");
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    // At 31 pixels "A" is 31,744 pixels tall and drawn.
    Frame smaller(200, 100);
    smaller.Draw("Hostile Tall", -31, "A", 20, 60);
    failures += Expect(smaller.canvas.ink() > 0, "a 31,744-pixel glyph not drawn");
    return failures;
}

// The other hostile fonts: extreme table values, a loca past the glyphs.
std::string DamagedTables()
{
    std::string failures;
    for (const char *face : {"Hostile Metrics", "Hostile Loca"}) {
        for (int32_t height : {-1, -16, -300, 0, 20000}) {
            Frame frame(200, 100);
            failures += Expect(frame.Draw(face, height, "ABW\r\nBA", 20, 60) == 0, face);
            SIZE extent;
            ZNV_GetTextExtent(frame.context, "ABW", &extent);
            TEXTMETRICA metrics;
            ZNV_GetTextMetrics(frame.context, &metrics);
        }
    }
    return failures;
}

// Fonts of 32,000 to 65,000 pixels on a 1,000 x 1,000 frame buffer: those
// whose bitmaps exceed 32,767 pixels a side draw nothing, the others draw
// their part of the frame.
// The size query of a glyph: GDI_ERROR when the platform refuses it.
DWORD GlyphSize(const char *face, int32_t height, bool italic, UINT code)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(height, 0, 0, 0, 400, italic, 0, 0, 0, 0, 0, 0, 0, face);
    HGDIOBJ old = SelectObject(dc, font);
    GLYPHMETRICS gm;
    MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    DWORD size = GetGlyphOutlineA(dc, code, GGO_BITMAP, &gm, 0, nullptr, &identity);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return size;
}

std::string HugeFonts()
{
    std::string failures;
    failures += Expect(GlyphSize("DejaVu Sans", -65460, true, 'p') == GDI_ERROR, "65,460-pixel p not refused");
    failures += Expect(GlyphSize("DejaVu Sans", -40000, false, '/') == GDI_ERROR, "40,000-pixel slash not refused");
    failures += Expect(GlyphSize("DejaVu Sans", -32000, false, 'H') != GDI_ERROR, "32,000-pixel H refused");
    Frame italic(1000, 1000);
    italic.Draw("DejaVu Sans", -65460, "p", -20000, 20000, true);
    failures += Expect(italic.canvas.ink() == 0, "65,460-pixel italic p drew");
    Frame slash(1000, 1000);
    slash.Draw("DejaVu Sans", -40000, "/", -5000, 30000);
    failures += Expect(slash.canvas.ink() == 0, "40,000-pixel slash drew");
    Frame big(1000, 1000);
    big.Draw("DejaVu Sans", -32000, "H", -5000, 11200);  // the left stem covers the frame
    failures += Expect(big.canvas.ink() > 100000, "32,000-pixel H drew too little");
    return failures;
}

// Sixteen one-glyph draws at 45,000 pixels, and the same glyphs' whole
// bitmaps fetched from the platform: what stays resident afterwards is
// bounded by the glyph cache and a small per-thread table.
std::string SixteenHugeGlyphs()
{
    std::string failures;
    long before = StatusKiB("VmRSS:");
    const char glyphs[] = "acemnorsuvwxzaco";
    {
        Frame frame(1000, 1000);
        for (int i = 0; i < 16; ++i)
            frame.Draw("DejaVu Sans", -45000, std::string(1, glyphs[i]), -2000 * (i % 4), 20000);
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(-45000, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    HGDIOBJ old = SelectObject(dc, font);
    MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    int fetched = 0;
    for (int i = 0; i < 4; ++i) {
        GLYPHMETRICS gm;
        DWORD size = GetGlyphOutlineA(dc, glyphs[i], GGO_BITMAP, &gm, 0, nullptr, &identity);
        if (size == GDI_ERROR || size == 0)
            continue;
        std::vector<uint8_t> bits(size);
        if (GetGlyphOutlineA(dc, glyphs[i], GGO_BITMAP, &gm, size, bits.data(), &identity) == size)
            ++fetched;
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    failures += Expect(fetched > 0, "no 45,000-pixel bitmap fetched");
#if defined(__SANITIZE_ADDRESS__)
    // Freed blocks wait in the sanitizer's quarantine: no bound to check.
    (void)before;
    return failures.empty() ? "skip: resident memory under AddressSanitizer" : failures;
#else
    long grown = StatusKiB("VmRSS:") - before;
    ZNVGDI_GlyphCacheStats stats;
    znvgdi_GetGlyphCacheStats(&stats);
    long bound = long(stats.capacity / 1024) + 64 * 1024;
    failures += Expect(grown < bound, "resident memory grew by " + std::to_string(grown) + " KiB");
    return failures;
#endif
}

// A 30,000-pixel glyph on a device target: the draw holds one band of its
// bitmap, not the whole of it (some 80 MiB).
std::string HugeDeviceGlyph()
{
#if defined(__SANITIZE_ADDRESS__)
    return "skip: resident memory under AddressSanitizer";
#else
    std::string failures;
    DeviceFrame device(64);
    ZNV_FontDesc small = Describe("DejaVu Sans", -16, FW_NORMAL);
    std::string w = "W";
    ZNV_TextRequest request = MakeRequest(w, 0x00FFFFFF);
    ZNV_DrwText(&request, 0, 40, device.context, &small);  // fonts and catalog loaded
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";  // the peak starts again from what is resident now
        clear.flush();
        if (!clear)
            return "skip: the peak resident size cannot be reset here";
    }
    long before = StatusKiB("VmHWM:");
    ZNV_FontDesc font = Describe("DejaVu Sans", -30000, FW_NORMAL);
    failures += Expect(ZNV_DrwText(&request, -100, 30000, device.context, &font) == 0, "result");
    long grown = StatusKiB("VmHWM:") - before;
    failures += Expect(device.ink() > 0, "nothing drawn");
    failures += Expect(grown < 16 * 1024, "peak resident memory grew by " + std::to_string(grown) + " KiB");
    return failures;
#endif
}

// Font files of fonts no font object uses are let go beyond the budget,
// least recently used first, and read again when a font needs them.
std::string FontFileBudget()
{
    std::string failures;
    // DejaVu Sans and its oblique (about 1.4 MB together), then the tiny
    // hostile files; each frame's font is deleted when the next is made.
    const struct {
        const char *face;
        bool italic;
    } faces[] = {{"DejaVu Sans", false}, {"DejaVu Sans", true}, {"Hostile Metrics", false}, {"Hostile Tall", false}};
    Frame first(200, 100);
    first.Draw("DejaVu Sans", -20, "AB", 20, 60);
    size_t held[2] = {0, 0};
    for (int budget = 0; budget < 2; ++budget) {
        znvgdi_SetFontFileBudget(budget ? 1 : 0);
        for (const auto &f : faces) {
            Frame frame(200, 100);
            frame.Draw(f.face, -20, "AB", 20, 60, f.italic);
            held[budget] = znvgdi_GetOpenFontFileBytes();
        }
    }
    failures += Expect(held[0] > 1300000, "the default budget let go of files: " + std::to_string(held[0]));
    // Left: DejaVu Sans (about 760 KB, the first frame's live font) and the
    // last frame's tiny file.
    failures += Expect(held[1] > 700000 && held[1] < 800000,
                       "a one-byte budget kept " + std::to_string(held[1]) + " bytes of files");
    // The first frame's font is live: its file stays, as its pixels do.
    first.canvas.clear();
    first.Draw("DejaVu Sans", -20, "AB", 20, 60);
    Frame again(200, 100);
    again.Draw("DejaVu Sans", -20, "AB", 20, 60);
    failures += Expect(again.canvas.pixels == first.canvas.pixels && first.canvas.ink() > 0,
                       "a font read again draws other pixels");
    znvgdi_SetFontFileBudget(0);
    return failures;
}

// The address space limited to a little more than is in use: a text too
// long to measure or draw gives ERROR_NOT_ENOUGH_MEMORY or draws nothing,
// and the process lives on.
std::string AllocationLimit()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return "skip: the sanitizers reserve address space of their own";
#else
    std::string failures;
    Frame frame(200, 100);
    frame.Draw("DejaVu Sans", -16, "A", 10, 50);  // fonts and catalog loaded
    std::string text(size_t(96) << 20, 'a');
    struct rlimit limit;
    long used = StatusKiB("VmSize:");
    limit.rlim_cur = limit.rlim_max = rlim_t(used + 64 * 1024) * 1024;
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        return "no limit";
    SIZE extent;
    failures += Expect(ZNV_GetTextExtent(frame.context, text.c_str(), &extent) == ERROR_NOT_ENOUGH_MEMORY,
                       "extent of 96 MiB of text");
    ZNV_TextRequest request = MakeRequest(text, 0x00FFFFFF);
    frame.canvas.clear();
    failures += Expect(ZNV_ExtTextOut(frame.context, 10, 50, &request, nullptr) == 0, "draw of 96 MiB");
    // A glyph too large for what is left, on a device target.
    DeviceFrame device(64);
    ZNV_FontDesc font = Describe("DejaVu Sans", -30000, FW_NORMAL);
    std::string w = "W";
    ZNV_TextRequest wide = MakeRequest(w, 0x00FFFFFF);
    failures += Expect(ZNV_DrwText(&wide, 0, 60, device.context, &font) == 0, "30,000-pixel W on a device");
    return failures;
#endif
}

// Calls of the platform library that allocate on first use or on every
// call, with every allocation failing: each gives its failure value and
// ERROR_NOT_ENOUGH_MEMORY instead of letting the exception out, and works
// once memory is back.
long FirstUseOf936()
{
    WCHAR out[4];
    return MultiByteToWideChar(936, 0, "\xb0\xa1", 2, out, 4);
}

long FirstUseOf949()
{
    const WCHAR in[] = {0xAC00, 0};
    char out[4];
    return WideCharToMultiByte(949, 0, in, 1, out, 4, nullptr, nullptr);
}

const char kDejaVuFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

long AddResource()
{
    return AddFontResourceExA(kDejaVuFile, FR_PRIVATE, nullptr);
}
long NewDC()
{
    return CreateCompatibleDC(nullptr) != nullptr;
}
long NewFont()
{
    return CreateFontA(-17, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans") != nullptr;
}

std::string AllocationFailures()
{
    struct Case {
        const char *name;
        long (*call)();
        long failure;
    };
    const Case cases[] = {
        {"MultiByteToWideChar, code page 936 on first use", FirstUseOf936, 0},
        {"WideCharToMultiByte, code page 949 on first use", FirstUseOf949, 0},
        {"AddFontResourceExA", AddResource, 0},
        {"CreateCompatibleDC", NewDC, 0},
        {"CreateFontA", NewFont, 0},
    };
    std::string failures;
    for (const Case &c : cases) {
        SetLastError(0);
        gFailAllocations = true;
        long result;
        try {
            result = c.call();
        } catch (...) {
            gFailAllocations = false;
            failures += std::string(c.name) + ": an exception left the library; ";
            continue;
        }
        gFailAllocations = false;
        DWORD error = GetLastError();
        failures += Expect(result == c.failure && error == ERROR_NOT_ENOUGH_MEMORY,
                           std::string(c.name) + " gave " + std::to_string(result) + ", error " +
                               std::to_string(error));
        failures += Expect(c.call() != c.failure, std::string(c.name) + " failed with memory back");
    }
    return failures;
}

// A font file cut short under a live font: glyphs not loaded yet still
// come out as from the whole file.
std::string TruncatedFont()
{
    const char *dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The reference, from the installed file.
    Frame reference(300, 100);
    reference.Draw("DejaVu Sans", -40, "Zq%", 10, 60);

    char root[] = "/tmp/znv-truncated-XXXXXX";
    if (!mkdtemp(root))
        return "no folder";
    std::string fonts = std::string(root) + "/fonts";
    std::string copy = fonts + "/DejaVuSans.ttf";
    std::string conf = std::string(root) + "/fonts.conf";
    mkdir(fonts.c_str(), 0700);
    {
        std::ifstream in(dejavu, std::ios::binary);
        std::ofstream out(copy, std::ios::binary);
        out << in.rdbuf();
        std::ofstream c(conf);
        c << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
          << "<fontconfig><dir>" << fonts << "</dir><cachedir>" << root << "/cache</cachedir></fontconfig>\n";
    }
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    znvgdi_ReloadFonts();

    std::string failures;
    Frame frame(300, 100);
    frame.Draw("DejaVu Sans", -40, "A", 10, 60);  // the font is live, its file read
    if (truncate(copy.c_str(), 100) != 0)
        failures += "no truncate; ";
    frame.canvas.clear();
    failures += Expect(frame.Draw("DejaVu Sans", -40, "Zq%", 10, 60) == 0, "result");
    failures += Expect(frame.canvas.pixels == reference.canvas.pixels && reference.canvas.ink() > 0,
                       "pixels differ from the whole file's");
    // A font made afresh from the cut file is refused like any damaged one.
    znvgdi_ReloadFonts();
    Frame later(300, 100);
    later.Draw("DejaVu Sans", -40, "Zq%", 10, 60);
    std::string command = std::string("rm -rf ") + root;
    if (system(command.c_str()) != 0)
        failures += "cleanup; ";
    return failures;
}

// A glyph too large to keep, drawn into a small frame buffer (the platform
// rasterizes only the part that can land there), gives the pixels of the
// same draw into a frame buffer that holds all of it.
TEST(FramePart, ClippedDrawsMatchWholeOnes)
{
    // At 3,000 pixels the glyph's bitmap is far beyond what is kept whole.
    const int side = 6400, pen = 3200, w = 200, h = 150;
    auto bit = [](const Canvas &c, int x, int y) {
        return (c.pixels[size_t(y) * size_t(c.target.stride) + size_t(x >> 3)] >> (7 - (x & 7))) & 1;
    };
    // Ink in the whole frame's rectangle of a part at (ox, oy).
    auto inkAt = [&](const Canvas &c, int ox, int oy) {
        int ink = 0;
        for (int y = 0; y <= h - 2; ++y)
            for (int x = 0; x <= w; ++x)
                ink += bit(c, x + ox, y + oy);
        return ink;
    };
    for (double angle : {0.0, 0.3, 2.5}) {
        for (int32_t orientation = 0; orientation < 4; ++orientation) {
            SCOPED_TRACE("angle " + std::to_string(angle) + " orientation " + std::to_string(orientation));
            Canvas whole(side, side, ZNV_FORMAT_1BPP);
            whole.target.angle = angle;
            whole.target.orientation = orientation;
            ZNV_Context *context = ZNV_Initialize();
            ZNV_SetDevice(context, nullptr, 0, &whole.target, 0);
            ZNV_FontDesc font = Describe("DejaVu Sans", -3000, FW_NORMAL);
            std::string text = "@";
            ZNV_TextRequest request = MakeRequest(text, 0x00FFFFFF);
            ASSERT_EQ(ZNV_DrwText(&request, pen, pen, context, &font), 0);
            // Parts that hold an edge of the glyph, where a fault would
            // show: eight, spread over all that the grid finds.
            std::vector<std::pair<int, int>> edges;
            for (int oy = 7; oy + h < side; oy += 331)
                for (int ox = 3; ox + w < side; ox += 397) {
                    int expected = inkAt(whole, ox, oy);
                    if (expected > 0 && expected < (w + 1) * (h - 1))
                        edges.emplace_back(ox, oy);
                }
            ASSERT_GE(edges.size(), 8u);
            int compared = 0;
            for (size_t k = 0; k < 8; ++k) {
                const int ox = edges[k * (edges.size() - 1) / 7].first, oy = edges[k * (edges.size() - 1) / 7].second;
                {
                    Canvas part(w, h, ZNV_FORMAT_1BPP);
                    part.target.angle = angle;
                    part.target.orientation = orientation;
                    ZNV_SetDevice(context, nullptr, 0, &part.target, 0);
                    ZNV_DrwText(&request, pen - ox, pen - oy, context, &font);
                    int differ = 0;
                    for (int y = 0; y <= h - 2; ++y)
                        for (int x = 0; x <= w; ++x)
                            differ += bit(part, x, y) != bit(whole, x + ox, y + oy);
                    EXPECT_EQ(differ, 0) << "part at " << ox << ", " << oy;
                    ++compared;
                    ZNV_SetDevice(context, nullptr, 0, &whole.target, 0);
                }
            }
            EXPECT_EQ(compared, 8);
            ZNV_Release(context);
        }
    }
}

// A glyph too large to keep, drawn on a device target, is fetched and
// plotted band by band; the pixels it sets are those of the same glyph in
// a frame buffer over the same rectangle (whose pixels equal the whole
// bitmap's, see above), wherever the device's bitmap cuts the glyph.
TEST(DeviceBands, BandWiseDrawsSetThePixelsOfTheWholeGlyph)
{
    // "W" at 3,000 pixels: about 3,000 x 2,200, several bands.
    const int side = 800;
    std::string text = "W";
    ZNV_FontDesc font = Describe("DejaVu Sans", -3000, FW_NORMAL);
    ZNV_TextRequest request = MakeRequest(text, 0x00FFFFFF);
    for (double angle : {0.0, 0.3}) {
        for (int32_t orientation = 0; orientation < 4; ++orientation) {
            // The device's bitmap over the glyph's top, middle and bottom.
            for (int y : {-1500, -900, -300}) {
                const int x = orientation & 1 ? 1600 : -1200;
                const int penY = orientation >= 2 ? y : y + 2200;
                SCOPED_TRACE("angle " + std::to_string(angle) + " orientation " + std::to_string(orientation) + " y " +
                             std::to_string(y));
                Canvas frame(side, side, ZNV_FORMAT_1BPP);
                frame.target.angle = angle;
                frame.target.orientation = orientation;
                ZNV_Context *context = ZNV_Initialize();
                ZNV_SetDevice(context, nullptr, 0, &frame.target, 0);
                ASSERT_EQ(ZNV_DrwText(&request, x, penY, context, &font), 0);
                ZNV_Release(context);
                DeviceFrame device(side);
                device.target.angle = angle;
                device.target.orientation = orientation;
                ASSERT_EQ(ZNV_DrwText(&request, x, penY, device.context, &font), 0);
                size_t differ = 0, ink = 0;
                for (int py = 0; py <= side - 2; ++py)
                    for (int px = 0; px < side; ++px) {
                        bool inFrame = (frame.pixels[size_t(py) * size_t(frame.target.stride) + size_t(px >> 3)] >>
                                        (7 - (px & 7))) &
                                       1;
                        bool inDevice = device.bits[size_t(py) * size_t(side) + size_t(px)] != 0;
                        differ += inFrame != inDevice;
                        ink += inDevice;
                    }
                EXPECT_EQ(differ, 0u);
                EXPECT_GT(ink, 1000u) << "ink " << ink;
                EXPECT_LT(ink, size_t(side) * size_t(side - 1));
            }
        }
    }
}

struct HostileCase {
    const char *name;
    std::string (*run)();
};

class HostileDraws : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileDraws, FinishAndSurvive)
{
    std::string result = InChild(GetParam().run);
    if (result.compare(0, 6, "skip: ") == 0)
        GTEST_SKIP() << result.substr(6);
    EXPECT_EQ(result, "");
}

INSTANTIATE_TEST_SUITE_P(
    BoundedCost, HostileDraws,
    ::testing::Values(HostileCase{"NonFiniteAngles", NonFiniteAngles}, HostileCase{"TallGlyphFont", TallGlyphFont},
                      HostileCase{"DamagedTables", DamagedTables}, HostileCase{"HugeFonts", HugeFonts},
                      HostileCase{"SixteenHugeGlyphs", SixteenHugeGlyphs},
                      HostileCase{"HugeDeviceGlyph", HugeDeviceGlyph}, HostileCase{"FontFileBudget", FontFileBudget},
                      HostileCase{"AllocationLimit", AllocationLimit},
                      HostileCase{"AllocationFailures", AllocationFailures},
                      HostileCase{"TruncatedFont", TruncatedFont}),
    [](const ::testing::TestParamInfo<HostileCase> &info) { return info.param.name; });

// Widths and extents that 32 bits cannot hold are refused with
// ERROR_ARITHMETIC_OVERFLOW (534), never wrapped. At 16 units an em,
// FreeType's own scale wraps beyond 8,192 pixels an em.
TEST(BoundedArithmetic, WidthsAndExtentsBeyond32BitsAreRefused)
{
    static uint32_t pixels[8 * 8];
    ZNV_BitmapTarget target{};
    ZNV_TARGET_FOR_BUFFER(target, ZNV_FORMAT_32BPP, pixels, 7, 8, 8);
    ZNV_Context *context = ZNV_Initialize();
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(ZNV_SetDevice(context, nullptr, 0, &target, 0), 0);
    struct Case {
        const char *face;
        int32_t height;
        const char *text;
        int32_t widthResult, width;  // of "W"
        int32_t extentResult;
        LONG cx;
    };
    std::string manyLines;
    for (int i = 0; i < 200; i++)
        manyLines += "W\n";
    const Case cases[] = {
        {"hostile tall", -3000, "WWW", 0, 1875, 0, 5625},   // the largest em that holds
        {"hostile tall", -30000, "WWW", 534, -1, 534, -1},  // FreeType would give -1730
        {"hostile metrics", -30000, "W", 534, -1, 534, -1},
        // 200 lines of a 12,288,001-pixel cell: 2.5e9 pixels tall.
        {"hostile metrics", -3000, manyLines.c_str(), 0, 1875, 534, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.face) + " at " + std::to_string(c.height));
        ZNV_FontDesc font{};
        font.height = c.height;
        strcpy(font.faceName, c.face);
        ASSERT_EQ(ZNV_CreateFont(context, &font), 0);
        int32_t width = -1;
        EXPECT_EQ(ZNV_GetCharWidth(context, 'W', &width), c.widthResult);
        if (c.widthResult == 0) {
            EXPECT_EQ(width, c.width);
        }
        SIZE extent{-1, -1};
        EXPECT_EQ(ZNV_GetTextExtent(context, c.text, &extent), c.extentResult);
        if (c.extentResult == 0) {
            EXPECT_EQ(extent.cx, c.cx);
        }
        // The wide extent (the measurement of UTF-8 text) sums the same
        // widths and refuses the same way.
        if (!strchr(c.text, '\n')) {
            const std::vector<WCHAR> wide(c.text, c.text + strlen(c.text));
            SIZE wideExtent{-1, -1};
            SetLastError(0);
            const BOOL measured = GetTextExtentPoint32W(context->memDC, wide.data(), int(wide.size()), &wideExtent);
            EXPECT_EQ(measured ? 0 : int32_t(GetLastError()), c.extentResult);
            if (measured) {
                EXPECT_EQ(wideExtent.cx, c.cx);
            }
        }
    }
    ZNV_Release(context);
}

// A draw of no characters leaves the measurement of the empty text (one
// "l") in the font and on the DC of the moment, however often the same
// font or DC measured it before: a measurement that succeeded is not asked
// again only while both stand. Hostile Tall at 30,000 pixels refuses every
// width (534), DejaVu Sans measures; each step's font is made by
// ZNV_CreateFont or ZNV_DrwText, new or kept, and a new frame buffer's DC
// holds the stock font. A failure before a kept font's call stays.
TEST(BoundedArithmetic, AnEmptyDrawMeasuresInTheFontAndTheDCOfTheMoment)
{
    static uint32_t pixels[2][8 * 8];
    ZNV_BitmapTarget targets[2] = {};
    ZNV_TARGET_FOR_BUFFER(targets[0], ZNV_FORMAT_32BPP, pixels[0], 7, 8, 8);
    ZNV_TARGET_FOR_BUFFER(targets[1], ZNV_FORMAT_32BPP, pixels[1], 7, 8, 8);
    ZNV_Context *context = ZNV_Initialize();
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(ZNV_SetDevice(context, nullptr, 0, &targets[0], 0), 0);
    enum Font { NONE, DEJAVU, REFUSING };
    enum Call { CREATE, DRW_TEXT, REBIND, FAIL_FIRST };
    struct Step {
        Call call;
        Font font;
        DWORD left;  // the last error after the step's draw of ""
    };
    const DWORD before = 0x4321;
    const Step steps[] = {
        {CREATE, DEJAVU, before},   {CREATE, DEJAVU, before},
        {DRW_TEXT, DEJAVU, before}, {CREATE, REFUSING, 534},
        {CREATE, REFUSING, 534},    {CREATE, DEJAVU, before},
        {DRW_TEXT, REFUSING, 534},  {DRW_TEXT, DEJAVU, before},
        {DRW_TEXT, REFUSING, 534},  {REBIND, NONE, before},
        {REBIND, NONE, before},     {CREATE, REFUSING, 534},
        {CREATE, DEJAVU, before},   {REBIND, NONE, before},
        {DRW_TEXT, DEJAVU, before}, {FAIL_FIRST, DEJAVU, ERROR_INVALID_PARAMETER},
        {DRW_TEXT, DEJAVU, before},
    };
    int bound = 0;
    for (size_t i = 0; i < sizeof steps / sizeof *steps; ++i) {
        const Step &s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        ZNV_FontDesc font{};
        font.height = s.font == REFUSING ? -30000 : -16;
        strcpy(font.faceName, s.font == REFUSING ? "hostile tall" : "dejavu sans");
        ZNV_TextRequest empty{};
        empty.text = "";
        empty.bkMode = ZNV_TRANSPARENT;
        SetLastError(before);
        switch (s.call) {
        case CREATE: ASSERT_EQ(ZNV_CreateFont(context, &font), 0); break;
        case REBIND:
            bound = 1 - bound;
            ASSERT_EQ(ZNV_SetDevice(context, nullptr, 0, &targets[bound], 0), 0);
            break;
        case FAIL_FIRST: {
            // A failed call, then the kept font's call: nothing clears it.
            SIZE extent;
            ASSERT_NE(ZNV_GetTextExtent(context, nullptr, &extent), 0);
            ASSERT_EQ(ZNV_DrwText(&empty, 0, 0, context, &font), 0);
            break;
        }
        case DRW_TEXT:
            ASSERT_EQ(ZNV_DrwText(&empty, 0, 0, context, &font), 0);
            EXPECT_EQ(GetLastError(), s.left) << "ZNV_DrwText";
            SetLastError(before);
            break;
        }
        if (s.call != FAIL_FIRST) {
            EXPECT_EQ(ZNV_ExtTextOut(context, 0, 0, &empty, nullptr), 0);
        }
        EXPECT_EQ(GetLastError(), s.left);
    }
    ZNV_Release(context);
}

// A glyph that cannot load (Hostile Glyph's "W" claims 32,768 points)
// measures 0 wide and the text around it measures, as wine does: wine's
// GetCharWidthA gives 0 for it and GetTextExtentPoint32A succeeds.
TEST(BoundedArithmetic, ABrokenGlyphMeasuresNothingAndTheTextMeasures)
{
    static uint32_t pixels[8 * 8];
    ZNV_BitmapTarget target{};
    ZNV_TARGET_FOR_BUFFER(target, ZNV_FORMAT_32BPP, pixels, 7, 8, 8);
    ZNV_Context *context = ZNV_Initialize();
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(ZNV_SetDevice(context, nullptr, 0, &target, 0), 0);
    ZNV_FontDesc font{};
    font.height = -24;
    strcpy(font.faceName, "hostile glyph");
    ASSERT_EQ(ZNV_CreateFont(context, &font), 0);
    int32_t a = -1, w = -1, b = -1;
    ASSERT_EQ(ZNV_GetCharWidth(context, 'A', &a), 0);
    ASSERT_EQ(ZNV_GetCharWidth(context, 'B', &b), 0);
    EXPECT_EQ(ZNV_GetCharWidth(context, 'W', &w), 0);
    EXPECT_EQ(w, 0);
    EXPECT_GT(a, 0);
    SIZE extent{-1, -1};
    EXPECT_EQ(ZNV_GetTextExtent(context, "AWB", &extent), 0);
    EXPECT_EQ(extent.cx, a + b);
    ZNV_Release(context);
}

}  // namespace
