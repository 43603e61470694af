// Every export with the heap refusing one allocation, each in turn, from
// the first the call makes to its last, in a cold process (no font call yet)
// and in a warm one. The test replaces malloc, calloc, realloc, the aligned
// allocators and operator new and forwards them to the C library's own
// entry points, or to AddressSanitizer's where it runs (its allocator stays
// the one that frees). After each refusal the same call, with memory
// available again, must give what a process that never failed gives, and
// so must a fixed probe of the fonts afterwards: nothing stuck. Each try
// runs in a child process, so that every one starts from the same state.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <stdarg.h>
#include <fontconfig/fontconfig.h>
#include <stddef.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "znv.h"

// The allocator's own entry points: glibc's, or AddressSanitizer's when
// the sanitizer's runtime is loaded (its interceptors carry these names).
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void *__interceptor_malloc(size_t) __attribute__((weak));
void *__interceptor_calloc(size_t, size_t) __attribute__((weak));
void *__interceptor_realloc(void *, size_t) __attribute__((weak));
void *__interceptor_memalign(size_t, size_t) __attribute__((weak));
int __lsan_do_recoverable_leak_check(void) __attribute__((weak));

// glibc 2.36 keeps what it made when a later allocation of its own fails:
// newlocale its code-set name, dlopen (of a gconv module, for iconv) its
// list of dependencies (docs/reliability.md).
const char *__lsan_default_suppressions(void)
{
    return "leak:_nl_normalize_codeset\nleak:_dl_map_object_deps\n";
}
const char *__lsan_default_options(void)
{
    return "print_suppressions=0";
}
}

// The allocator runs before AddressSanitizer has made its shadow memory:
// uninstrumented.
#define UNCHECKED __attribute__((no_sanitize("address", "undefined")))

namespace {

// Steered only while armed (one thread runs then), and never inside
// fontconfig (see below). Plain globals: the allocator is called before
// the program's thread-local storage is set up.
bool gArmed;
int gInFontconfig;
long gFailAt;  // 1-based; 0 refuses nothing (the counting run)
long gSeen;

bool gTrace;  // ZNV_REFUSE_ONLY: where the refusal happens, on stderr

UNCHECKED bool Refused()
{
    if (!(gArmed && !gInFontconfig && ++gSeen == gFailAt))
        return false;
    if (gTrace) {
        void *frames[24];
        backtrace_symbols_fd(frames, backtrace(frames, 24), 2);
    }
    return true;
}

UNCHECKED void *Malloc(size_t n)
{
    return __interceptor_malloc ? __interceptor_malloc(n) : __libc_malloc(n);
}

UNCHECKED void *Memalign(size_t alignment, size_t n)
{
    return __interceptor_memalign ? __interceptor_memalign(alignment, n) : __libc_memalign(alignment, n);
}

UNCHECKED void *NewBlock(size_t n)
{
    return Refused() ? nullptr : Malloc(n ? n : 1);
}

UNCHECKED void *NewAligned(size_t n, std::align_val_t alignment)
{
    return Refused() ? nullptr : Memalign(size_t(alignment), n ? n : 1);
}

}  // namespace

extern "C" UNCHECKED void *malloc(size_t n)
{
    return Refused() ? nullptr : Malloc(n);
}

extern "C" UNCHECKED void *calloc(size_t count, size_t size)
{
    if (Refused())
        return nullptr;
    return __interceptor_calloc ? __interceptor_calloc(count, size) : __libc_calloc(count, size);
}

extern "C" UNCHECKED void *realloc(void *p, size_t n)
{
    if (Refused())
        return nullptr;
    return __interceptor_realloc ? __interceptor_realloc(p, n) : __libc_realloc(p, n);
}

extern "C" UNCHECKED void *memalign(size_t alignment, size_t n)
{
    return Refused() ? nullptr : Memalign(alignment, n);
}

extern "C" UNCHECKED void *aligned_alloc(size_t alignment, size_t n)
{
    return Refused() ? nullptr : Memalign(alignment, n);
}

extern "C" UNCHECKED int posix_memalign(void **out, size_t alignment, size_t n)
{
    void *p = Refused() ? nullptr : Memalign(alignment, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

UNCHECKED void *operator new(size_t n)
{
    if (void *p = NewBlock(n))
        return p;
    throw std::bad_alloc();
}
UNCHECKED void *operator new[](size_t n)
{
    return operator new(n);
}
UNCHECKED void *operator new(size_t n, const std::nothrow_t &) noexcept
{
    return NewBlock(n);
}
UNCHECKED void *operator new[](size_t n, const std::nothrow_t &) noexcept
{
    return NewBlock(n);
}
UNCHECKED void *operator new(size_t n, std::align_val_t a)
{
    if (void *p = NewAligned(n, a))
        return p;
    throw std::bad_alloc();
}
UNCHECKED void *operator new[](size_t n, std::align_val_t a)
{
    return operator new(n, a);
}
UNCHECKED void *operator new(size_t n, std::align_val_t a, const std::nothrow_t &) noexcept
{
    return NewAligned(n, a);
}
UNCHECKED void *operator new[](size_t n, std::align_val_t a, const std::nothrow_t &) noexcept
{
    return NewAligned(n, a);
}
UNCHECKED void operator delete(void *p) noexcept
{
    free(p);
}
UNCHECKED void operator delete[](void *p) noexcept
{
    free(p);
}
UNCHECKED void operator delete(void *p, size_t) noexcept
{
    free(p);
}
UNCHECKED void operator delete[](void *p, size_t) noexcept
{
    free(p);
}
UNCHECKED void operator delete(void *p, std::align_val_t) noexcept
{
    free(p);
}
UNCHECKED void operator delete[](void *p, std::align_val_t) noexcept
{
    free(p);
}
UNCHECKED void operator delete(void *p, size_t, std::align_val_t) noexcept
{
    free(p);
}
UNCHECKED void operator delete[](void *p, size_t, std::align_val_t) noexcept
{
    free(p);
}

// fontconfig 2.14 follows null pointers when its own allocations fail
// inside FcObjectSetBuild, FcFontList and the loading of its configuration
// (docs/reliability.md): the calls of it that allocate much run unsteered,
// through these wrappers.
namespace {
template <class F>
F RealFontconfig(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
struct Fontconfig {
    decltype(&FcInit) init = RealFontconfig<decltype(&FcInit)>("FcInit");
    decltype(&FcConfigCreate) create = RealFontconfig<decltype(&FcConfigCreate)>("FcConfigCreate");
    decltype(&FcConfigParseAndLoad) parse = RealFontconfig<decltype(&FcConfigParseAndLoad)>("FcConfigParseAndLoad");
    decltype(&FcConfigBuildFonts) build = RealFontconfig<decltype(&FcConfigBuildFonts)>("FcConfigBuildFonts");
    decltype(&FcInitLoadConfigAndFonts) load = RealFontconfig<decltype(&FcInitLoadConfigAndFonts)>(
        "FcInitLoadConfigAndFonts");
    decltype(&FcConfigUptoDate) upToDate = RealFontconfig<decltype(&FcConfigUptoDate)>("FcConfigUptoDate");
    decltype(&FcFontList) list = RealFontconfig<decltype(&FcFontList)>("FcFontList");
    decltype(&FcFontMatch) match = RealFontconfig<decltype(&FcFontMatch)>("FcFontMatch");
    decltype(&FcConfigSubstitute) substitute = RealFontconfig<decltype(&FcConfigSubstitute)>("FcConfigSubstitute");
    decltype(&FcDefaultSubstitute) defaults = RealFontconfig<decltype(&FcDefaultSubstitute)>("FcDefaultSubstitute");
    decltype(&FcObjectSetVaBuild) objects = RealFontconfig<decltype(&FcObjectSetVaBuild)>("FcObjectSetVaBuild");
};
const Fontconfig gFontconfig;  // resolved before anything is steered

template <class F, class... A>
auto Unsteered(F f, A... a)
{
    ++gInFontconfig;
    auto r = f(a...);
    --gInFontconfig;
    return r;
}
}  // namespace

extern "C" FcBool FcInit(void)
{
    return Unsteered(gFontconfig.init);
}
extern "C" FcConfig *FcConfigCreate(void)
{
    return Unsteered(gFontconfig.create);
}
extern "C" FcBool FcConfigParseAndLoad(FcConfig *config, const FcChar8 *file, FcBool complain)
{
    return Unsteered(gFontconfig.parse, config, file, complain);
}
extern "C" FcBool FcConfigBuildFonts(FcConfig *config)
{
    return Unsteered(gFontconfig.build, config);
}
extern "C" FcConfig *FcInitLoadConfigAndFonts(void)
{
    return Unsteered(gFontconfig.load);
}
extern "C" FcBool FcConfigUptoDate(FcConfig *config)
{
    return Unsteered(gFontconfig.upToDate, config);
}
extern "C" FcFontSet *FcFontList(FcConfig *config, FcPattern *pattern, FcObjectSet *objects)
{
    return Unsteered(gFontconfig.list, config, pattern, objects);
}
extern "C" FcPattern *FcFontMatch(FcConfig *config, FcPattern *pattern, FcResult *result)
{
    return Unsteered(gFontconfig.match, config, pattern, result);
}
extern "C" FcBool FcConfigSubstitute(FcConfig *config, FcPattern *pattern, FcMatchKind kind)
{
    return Unsteered(gFontconfig.substitute, config, pattern, kind);
}
extern "C" FcObjectSet *FcObjectSetBuild(const char *first, ...)
{
    va_list rest;
    va_start(rest, first);
    ++gInFontconfig;
    FcObjectSet *set = gFontconfig.objects(first, rest);
    --gInFontconfig;
    va_end(rest);
    return set;
}
extern "C" void FcDefaultSubstitute(FcPattern *pattern)
{
    ++gInFontconfig;
    gFontconfig.defaults(pattern);
    --gInFontconfig;
}

namespace {

uint64_t Hash(uint64_t h, const void *data, size_t n)
{
    const unsigned char *p = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < n; i++)
        h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

uint64_t Hash(uint64_t h, int64_t v)
{
    return Hash(h, &v, sizeof v);
}

// One host: a context drawing into its own 32-bit pixels.
struct Host {
    static constexpr int kWidth = 160, kHeight = 48;
    uint32_t pixels[kHeight * kWidth] = {};
    ZNV_BitmapTarget target{};
    ZNV_Context *context = nullptr;
    ZNV_FontDesc font{};
    ZNV_TextRequest text{};

    Host()
    {
        ZNV_TARGET_FOR_BUFFER(target, ZNV_FORMAT_32BPP, pixels, kWidth, kHeight, kWidth);
        font.height = -24;
        strcpy(font.faceName, "dejavu sans");
        text.text = "Wg\nfi!";
        text.length = 6;
        text.textColor = ZNV_RGB(255, 255, 255);
        text.bkMode = ZNV_TRANSPARENT;
    }
    ~Host()
    {
        if (context)
            ZNV_Release(context);
    }
    bool Bind()
    {
        context = ZNV_Initialize();
        return context && ZNV_SetDevice(context, nullptr, 0, &target, 0) == 0;
    }
    uint64_t Pixels(uint64_t h) const { return Hash(h, pixels, sizeof pixels); }
};

int CALLBACK Listed(ZNV_FontDesc *font, LPARAM user)
{
    uint64_t *h = reinterpret_cast<uint64_t *>(user);
    *h = Hash(*h, font, sizeof *font);
    return 1;
}

// What the fonts give after the call: a draw in another font, its
// measure and the font list. A cache left holding a failure shows here.
uint64_t Probe()
{
    Host host;
    if (!host.Bind())
        return 1;
    host.font.height = 30;
    strcpy(host.font.faceName, "liberation sans bold");
    uint64_t h = Hash(0xcbf29ce484222325ull, ZNV_DrwText(&host.text, 2, 30, host.context, &host.font));
    h = host.Pixels(h);
    SIZE extent{};
    h = Hash(h, ZNV_GetTextExtent(host.context, "Wg\nfi!", &extent));
    h = Hash(h, &extent, sizeof extent);
    uint64_t listed = 0;
    h = Hash(h, ZNV_EnumFonts(host.context, nullptr, Listed, LPARAM(&listed)));
    return Hash(h, int64_t(listed));
}

// One export: the steps before it (not steered), the call (steered), and
// what it gave, hashed. `failed` tells a documented failure apart. A draw
// that meets a refusal steps over what it could not get and still returns
// 0 (docs/api.md), so its pixels may lack glyphs.
struct Case {
    const char *name;
    std::function<bool(Host &)> before;
    std::function<uint64_t(Host &, bool *failed)> call;
    bool drawsLess = false;
    // For calls that make something to use later: what the context does
    // afterwards (memory available), part of the call's result.
    std::function<uint64_t(Host &)> afterwards = nullptr;
};

// Binds (where the call did not) and draws in the host's font.
uint64_t DrawsAfterwards(Host &host)
{
    if (!host.target.pixels || ZNV_SetDevice(host.context, nullptr, 0, &host.target, 0) != 0)
        return 1;
    int32_t r = ZNV_DrwText(&host.text, 4, 22, host.context, &host.font);
    return host.Pixels(Hash(0, r));
}

bool BindAndCreate(Host &host)
{
    return host.Bind() && ZNV_CreateFont(host.context, &host.font) == 0;
}

uint64_t Drawn(Host &host, int32_t result, int32_t okResult, bool *failed)
{
    *failed = result != okResult;
    uint64_t h = Hash(Hash(0, result), int64_t(host.target.angle * 1e6));
    return host.Pixels(h);
}

const std::vector<Case> &Cases()
{
    static const std::vector<Case> cases = {
        {"Initialize", [](Host &) { return true; },
         [](Host &host, bool *failed) {
             host.context = ZNV_Initialize();
             *failed = !host.context;
             return uint64_t(host.context != nullptr);
         },
         false, DrawsAfterwards},
        {"SetDevice", [](Host &host) { return (host.context = ZNV_Initialize()) != nullptr; },
         [](Host &host, bool *failed) {
             uint8_t r = ZNV_SetDevice(host.context, nullptr, 0, &host.target, 0);
             *failed = r != 0;
             return uint64_t(r);
         },
         false, DrawsAfterwards},
        {"Release", BindAndCreate,
         [](Host &host, bool *failed) {
             uint8_t r = ZNV_Release(host.context);
             host.context = nullptr;
             *failed = r != 0;
             return uint64_t(r);
         }},
        {"Colours and modes", BindAndCreate,
         [](Host &host, bool *failed) {
             int64_t v[6] = {ZNV_SetBkColor(host.context, 0x123456),   ZNV_GetBkColor(host.context),
                             ZNV_SetBkMode(host.context, ZNV_OPAQUE),  ZNV_GetBkMode(host.context),
                             ZNV_SetTextColor(host.context, 0x00ff00), ZNV_GetTextColor(host.context)};
             *failed = v[1] != 0x123456 || v[3] != ZNV_OPAQUE || v[5] != 0x00ff00;
             return Hash(0, v, sizeof v);
         }},
        {"CreateFont", [](Host &host) { return host.Bind(); },
         [](Host &host, bool *failed) {
             int32_t r = ZNV_CreateFont(host.context, &host.font);
             *failed = r != 0;
             return Hash(Hash(0, r), &host.font, sizeof host.font);
         },
         false, DrawsAfterwards},
        {"GetCharWidth", BindAndCreate,
         [](Host &host, bool *failed) {
             int32_t width = -1;
             int32_t r = ZNV_GetCharWidth(host.context, 'W', &width);
             *failed = r != 0;
             return Hash(Hash(0, r), width);
         }},
        {"GetTextMetrics", BindAndCreate,
         [](Host &host, bool *failed) {
             TEXTMETRICA metrics{};
             int32_t r = ZNV_GetTextMetrics(host.context, &metrics);
             *failed = r != 0;
             return Hash(Hash(0, r), &metrics, sizeof metrics);
         }},
        {"GetTextExtent", BindAndCreate,
         [](Host &host, bool *failed) {
             SIZE extent{};
             int32_t r = ZNV_GetTextExtent(host.context, "Wg\nfi!", &extent);
             *failed = r != 0;
             return Hash(Hash(0, r), &extent, sizeof extent);
         }},
        {"EnumFonts", [](Host &host) { return host.Bind(); },
         [](Host &host, bool *failed) {
             uint64_t listed = 0;
             int32_t r = ZNV_EnumFonts(host.context, nullptr, Listed, LPARAM(&listed));
             *failed = r != 0;
             return Hash(Hash(0, r), int64_t(listed));
         }},
        {"ExtTextOut", BindAndCreate,
         [](Host &host, bool *failed) {
             return Drawn(host, ZNV_ExtTextOut(host.context, 4, 22, &host.text, &host.font), 0, failed);
         },
         true},
        {"DrwText", [](Host &host) { return host.Bind(); },
         [](Host &host, bool *failed) {
             return Drawn(host, ZNV_DrwText(&host.text, 4, 22, host.context, &host.font), 0, failed);
         },
         true},
        {"DrwRestrictedText", [](Host &host) { return host.Bind(); },
         [](Host &host, bool *failed) {
             return Drawn(host, ZNV_DrwRestrictedText(&host.text, 4, 22, host.context, &host.font), 0, failed);
         },
         true},
    };
    return cases;
}

// What one child saw.
struct Outcome {
    int ready = 0;       // the steps before the call worked
    long calls = 0;      // allocations the steered call made
    int failed = 0;      // the steered call reported a failure
    uint64_t first = 0;  // its result
    uint64_t again = 0;  // the same call afterwards, memory available
    uint64_t probe = 0;
    int leaks = 0;  // LeakSanitizer found some (sanitizer builds)
};

// A warm process has drawn, measured and listed fonts before.
void WarmUp()
{
    Host host;
    if (!host.Bind())
        return;
    ZNV_FontDesc other = host.font;
    other.height = -13;
    strcpy(other.faceName, "dejavu sans bold");
    ZNV_DrwText(&host.text, 0, 20, host.context, &other);
    int32_t width = 0;
    ZNV_GetCharWidth(host.context, 'x', &width);
    uint64_t listed = 0;
    ZNV_EnumFonts(host.context, nullptr, Listed, LPARAM(&listed));
}

void RunCase(const Case &c, bool warm, long failAt, Outcome *out)
{
    // fontconfig's own start is beneath the library (docs/reliability.md).
    FcInit();
    if (warm)
        WarmUp();
    {
        Host host;
        if (!c.before(host))
            return;
        out->ready = 1;
        bool failed = false;
        gSeen = 0;
        gFailAt = failAt;
        gArmed = true;
        out->first = c.call(host, &failed);
        gArmed = false;
        out->calls = gSeen;
        out->failed = failed;
        if (!failed && c.afterwards)
            out->first = Hash(out->first, int64_t(c.afterwards(host)));
    }
    {
        Host host;
        bool failed = false;
        if (c.before(host)) {
            out->again = c.call(host, &failed);
            if (!failed && c.afterwards)
                out->again = Hash(out->again, int64_t(c.afterwards(host)));
        }
    }
    out->probe = Probe();
    if (__lsan_do_recoverable_leak_check)
        out->leaks = __lsan_do_recoverable_leak_check() != 0;
}

// Runs one try in a child; false when the child died.
bool InChild(const Case &c, bool warm, long failAt, Outcome *result, int *status)
{
    void *shared = mmap(nullptr, sizeof(Outcome), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return false;
    Outcome *out = new (shared) Outcome;
    pid_t pid = fork();
    if (pid == 0) {
        RunCase(c, warm, failAt, out);
        _exit(0);
    }
    waitpid(pid, status, 0);
    *result = *out;
    munmap(shared, sizeof(Outcome));
    return WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

class AllocationFailure : public ::testing::TestWithParam<std::tuple<size_t, bool>> {};

TEST_P(AllocationFailure, EveryRefusalFailsCleanlyAndLeavesNoTrace)
{
    const Case &c = Cases()[std::get<0>(GetParam())];
    const bool warm = std::get<1>(GetParam());
    if (const char *one = getenv("ZNV_REFUSE_ONLY")) {
        // One try in this process, for a debugger: ZNV_REFUSE_ONLY=n.
        Outcome o;
        void *frames[1];
        backtrace(frames, 1);  // loads what it needs before anything is refused
        gTrace = true;
        RunCase(c, warm, atol(one), &o);
        std::printf("ready %d, calls %ld, failed %d\n", o.ready, o.calls, o.failed);
        return;
    }
    Outcome reference;
    int status = 0;
    ASSERT_TRUE(InChild(c, warm, 0, &reference, &status)) << "status " << status;
    ASSERT_TRUE(reference.ready);
    ASSERT_FALSE(reference.failed) << "the call fails with memory to spare";
    ASSERT_EQ(reference.first, reference.again);
    EXPECT_FALSE(reference.leaks);
    int failures = 0;
    for (long n = 1; n <= reference.calls; n++) {
        Outcome o;
        ASSERT_TRUE(InChild(c, warm, n, &o, &status))
            << "refusing allocation " << n << " of " << reference.calls << ": status " << status;
        ASSERT_TRUE(o.ready);
        if (o.failed) {
            failures++;
        } else if (!c.drawsLess) {
            EXPECT_EQ(o.first, reference.first) << "allocation " << n << ": a success unlike the real one";
        }
        EXPECT_EQ(o.again, reference.first) << "allocation " << n << ": the call again";
        EXPECT_EQ(o.probe, reference.probe) << "allocation " << n << ": the fonts afterwards";
        EXPECT_FALSE(o.leaks) << "allocation " << n;
        if (::testing::Test::HasFailure())
            break;
    }
    RecordProperty("allocations", std::to_string(reference.calls));
    RecordProperty("failed", std::to_string(failures));
    std::printf("%s, %s: %ld allocations refused in turn, %d calls failed\n", c.name, warm ? "warm" : "cold",
                reference.calls, failures);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<size_t, bool>> &info)
{
    std::string name = Cases()[std::get<0>(info.param)].name;
    for (char &ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name + (std::get<1>(info.param) ? "_warm" : "_cold");
}

INSTANTIATE_TEST_SUITE_P(Exports, AllocationFailure,
                         ::testing::Combine(::testing::Range(size_t(0), Cases().size()), ::testing::Bool()), CaseName);

}  // namespace
