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

namespace {

std::vector<std::string> ExportNames()
{
    std::vector<std::string> names;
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
        module = dlopen(ZNV_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
#endif
    }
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
    ASSERT_EQ(names.size(), 17u);
    for (const std::string &name : names)
        EXPECT_NE(Find(name.c_str()), nullptr) << name;
}

TEST_F(Library, DrawingNamesShareOneEntryPoint)
{
    void *draw = Find("ZNV_DrwText");
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(Find("ZNV_DrwRestrictedText"), draw);
    // Only these two share an address.
    const std::vector<std::string> names = ExportNames();
    for (const std::string &name : names)
        if (name != "ZNV_DrwText" && name != "ZNV_DrwRestrictedText") {
            EXPECT_NE(Find(name.c_str()), draw) << name;
        }
}

TEST_F(Library, PlatformNamesAreNotExported)
{
    // The library links its platform calls; it must not hand them on.
    for (const char *name : {"CreateFontA", "GetGlyphOutlineA", "SelectObject", "ActiveDC", "BuildCatalogue"})
        EXPECT_EQ(Find(name), nullptr) << name;
}

#ifdef _WIN32
TEST_F(Library, OrdinalsFollowTheNames)
{
    const std::vector<std::string> names = ExportNames();
    for (size_t i = 0; i < names.size(); ++i) {
        FARPROC byOrdinal = GetProcAddress(module, MAKEINTRESOURCEA(i + 1));
        EXPECT_EQ(reinterpret_cast<void *>(byOrdinal), Find(names[i].c_str()))
            << "ordinal " << i + 1 << " " << names[i];
    }
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(18)), nullptr);
}
#endif

} // namespace
