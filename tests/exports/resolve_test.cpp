// The built library, loaded as a host loads it: every export resolves by
// name, both drawing names resolve to one entry point, and (Windows) each
// name carries its ordinal.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif
#include <znv.h>

namespace {

// Checks the built library from the outside, with addresses found through the platform's loader.
// The fixture loads the library before each test and releases it after, and tests look names up
// through Find. The expected names come from a text file read at run time, one to a line; their
// order matters on Windows, where a name's position gives its ordinal. Where a lookup might land
// in another module, the address is traced back to the file that holds it and compared with the
// library's file name.
std::vector<std::string> ExportNames()
{
    std::vector<std::string> names;
    // A file that does not open gives an empty list and no error here; the count in
    // EveryNameResolves catches that.
    std::ifstream in(ZNV_EXPORT_NAMES);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

class Library : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        module = LoadLibraryA(ZNV_LIBRARY_PATH);
        ASSERT_NE(module, nullptr) << "LoadLibrary " << ZNV_LIBRARY_PATH << " error " << GetLastError();
#else
        // RTLD_NOW binds every function reference at load, so an unresolved one fails here and not
        // at a later call.
        module = dlopen(ZNV_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
#endif
    }
    // Also runs when the load in SetUp failed, so module may still be null.
    void TearDown() override
    {
#ifdef _WIN32
        if (module)
            FreeLibrary(module);
#else
        if (module)
            dlclose(module);
#endif
    }
    void *Find(const char *name) const
    {
#ifdef _WIN32
        return reinterpret_cast<void *>(GetProcAddress(module, name));
#else
        return dlsym(module, name);
#endif
    }
#ifdef _WIN32
    HMODULE module = nullptr;
#else
    void *module = nullptr;
#endif
};

TEST_F(Library, EveryNameResolves)
{
    const std::vector<std::string> names = ExportNames();
    // Fatal, because a short list would let the loop pass with little tested. A new export changes
    // this count and the first unused ordinal in OrdinalsFollowTheNames.
    ASSERT_EQ(names.size(), 17u);
    for (const std::string &name : names)
        EXPECT_NE(Find(name.c_str()), nullptr) << name;
}

TEST_F(Library, DrawingNamesShareOneEntryPoint)
{
    void *draw = Find("ZNV_DrwText");
    // Needed before comparing: two missing names would both be null and so count as equal.
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(Find("ZNV_DrwRestrictedText"), draw);
    // Only these two share an address.
    const std::vector<std::string> names = ExportNames();
    for (const std::string &name : names)
        if (name != "ZNV_DrwText" && name != "ZNV_DrwRestrictedText") {
            // A name that does not resolve gives null and passes here; EveryNameResolves covers
            // that case.
            EXPECT_NE(Find(name.c_str()), draw) << name;
        }
}

// The file that defines an address, as the loader sees it.
std::string DefiningFile(void *address)
{
#ifdef _WIN32
    HMODULE owner = nullptr;
    char path[MAX_PATH] = "";
    // The first flag makes the second argument an address inside the module, not a name. The other
    // takes no extra reference, so FreeLibrary in TearDown stays balanced. On failure path remains
    // empty.
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(address), &owner))
        GetModuleFileNameA(owner, path, sizeof path);
    return path;
#else
    Dl_info info = {};
    return dladdr(address, &info) && info.dli_fname ? info.dli_fname : "";
#endif
}

bool IsTheLibrary(const std::string &file)
{
    std::string want = ZNV_LIBRARY_PATH;
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // kept.
    want = want.substr(want.find_last_of("/\\") + 1);
    std::string base = file.substr(file.find_last_of("/\\") + 1);
    // Only the start must match: libx.so.1 counts as libx.so. An empty file name, meaning no owner
    // was found, does not match.
    return base.compare(0, want.size(), want) == 0;
}

TEST_F(Library, ExportsLiveInTheLibrary)
{
    for (const std::string &name : ExportNames()) {
        void *address = Find(name.c_str());
        ASSERT_NE(address, nullptr) << name;
        EXPECT_TRUE(IsTheLibrary(DefiningFile(address))) << name << " from " << DefiningFile(address);
    }
}

TEST_F(Library, PlatformAndInternalNamesAreNotExported)
{
    // The library calls the platform; it must not hand those names on, nor
    // its own internals. (dlsym also searches the library's dependencies,
    // so a platform name may be found, but never in the library itself.)
    for (const char *name : {"CreateFontA", "GetGlyphOutlineA", "SelectObject", "ActiveDC", "BuildCatalog"}) {
        void *address = Find(name);
        if (address) {
            EXPECT_FALSE(IsTheLibrary(DefiningFile(address))) << name;
        }
    }
    // Stricter than the loop above: these must not be found at all, not even in a dependency.
    for (const char *name : {"ActiveDC", "BuildCatalog", "ReleaseCatalog", "BoundAngle"})
        EXPECT_EQ(Find(name), nullptr) << name;
}

#ifdef _WIN32
TEST_F(Library, OrdinalsFollowTheNames)
{
    const std::vector<std::string> names = ExportNames();
    for (size_t i = 0; i < names.size(); ++i) {
        // Ordinals start at 1, so names[0] is looked up as ordinal 1 and names[16] as 17.
        FARPROC byOrdinal = GetProcAddress(module, MAKEINTRESOURCEA(i + 1));
        EXPECT_EQ(reinterpret_cast<void *>(byOrdinal), Find(names[i].c_str()))
            << "ordinal " << i + 1 << " " << names[i];
    }
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(18)), nullptr);
}

// The file's version, as Windows shows it, is the header's.
TEST_F(Library, VersionResourceCarriesTheHeaderVersion)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(ZNV_LIBRARY_PATH, &ignored);
    ASSERT_GT(size, 0u) << "no version resource, error " << GetLastError();
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(ZNV_LIBRARY_PATH, 0, size, data.data()));

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    // The pointer returned points into data, which must outlive its use.
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void **>(&fixed), &length));
    ASSERT_GE(length, sizeof *fixed);
    // Two 16-bit parts share each DWORD: version 1.2.3 has 0x00010002 in MS and 3 in the high word
    // of LS. The low word of LS is not checked.
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), ZNV_VERSION_MAJOR);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), ZNV_VERSION_MINOR);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), ZNV_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

    char *text = nullptr;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\StringFileInfo\\040904B0\\ProductVersion",
                               reinterpret_cast<void **>(&text), &length));
    const std::string want = std::to_string(ZNV_VERSION_MAJOR) + "." + std::to_string(ZNV_VERSION_MINOR) + "." +
                             std::to_string(ZNV_VERSION_PATCH);
    EXPECT_EQ(std::string(text), want);
}
#endif

}  // namespace
