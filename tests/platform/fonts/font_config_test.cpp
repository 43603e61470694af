// The installed fonts are those of fontconfig's configuration as
// FONTCONFIG_FILE names it: read again when the fonts are reloaded, and,
// once its rescan interval has passed, brought up to date with its font
// folders when the list is next made. A configuration that the host makes
// current in fontconfig for itself is not the installed fonts.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <znvgdi.h>
#include <znvgdi_testing.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

int CALLBACK Collect(const LOGFONTA *lf, const TEXTMETRICA *, DWORD, LPARAM param)
{
    auto *names = reinterpret_cast<std::vector<std::string> *>(param);
    const std::string full = reinterpret_cast<const char *>(reinterpret_cast<const ENUMLOGFONTEXA *>(lf)->elfFullName);
    if (std::find(names->begin(), names->end(), full) == names->end())
        names->push_back(full);
    return 1;
}

int CALLBACK CollectFamily(const LOGFONTA *lf, const TEXTMETRICA *, DWORD, LPARAM param)
{
    auto *names = reinterpret_cast<std::vector<std::string> *>(param);
    if (std::find(names->begin(), names->end(), lf->lfFaceName) == names->end())
        names->push_back(lf->lfFaceName);
    return 1;
}

// The full names of the faces listed now, family by family.
std::vector<std::string> Listed()
{
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA all{};
    all.lfCharSet = DEFAULT_CHARSET;
    std::vector<std::string> families, faces;
    EnumFontFamiliesExA(dc, &all, CollectFamily, reinterpret_cast<LPARAM>(&families), 0);
    for (const std::string &family : families) {
        LOGFONTA named = all;
        strncpy(named.lfFaceName, family.c_str(), LF_FACESIZE - 1);
        EnumFontFamiliesExA(dc, &named, Collect, reinterpret_cast<LPARAM>(&faces), 0);
    }
    DeleteDC(dc);
    std::sort(faces.begin(), faces.end());
    return faces;
}

// A folder of fonts with a configuration of its own.
struct FontFolder {
    std::string root, fonts, conf;
    explicit FontFolder(int rescanSeconds)
    {
        char name[] = "/tmp/znv-fontconfig-XXXXXX";
        root = mkdtemp(name);
        fonts = root + "/fonts";
        conf = root + "/fonts.conf";
        EXPECT_EQ(system(("mkdir -p " + fonts + " " + root + "/cache").c_str()), 0);
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << fonts << "</dir>\n  <cachedir>"
                            << root << "/cache</cachedir>\n  <config><rescan><int>" << rescanSeconds
                            << "</int></rescan></config>\n</fontconfig>\n";
    }
    void Add(const char *file) const
    {
        EXPECT_EQ(system(("cp " + std::string(ZNV_DEJAVU_DIR) + "/" + file + " " + fonts + "/").c_str()), 0);
    }
    ~FontFolder() { EXPECT_EQ(system(("rm -rf " + root).c_str()), 0); }
};

// Drops the catalog, as any change of the added files does, so that the
// next list is made from fontconfig again.
void ForgetList()
{
    const std::string tinos = "/usr/share/fonts/truetype/croscore/Tinos-Regular.ttf";
    ASSERT_EQ(AddFontResourceExA(tinos.c_str(), FR_PRIVATE, nullptr), 1);
    ASSERT_TRUE(RemoveFontResourceExA(tinos.c_str(), FR_PRIVATE, nullptr));
}

const std::vector<std::string> kSans = {"DejaVu Sans"};
const std::vector<std::string> kSansAndBold = {"DejaVu Sans", "DejaVu Sans Bold"};

TEST(InstalledFonts, AReloadReadsTheConfigurationThatFontconfigFileNamesNow)
{
    FontFolder one(0), two(0);
    one.Add("DejaVuSans.ttf");
    two.Add("DejaVuSans.ttf");
    two.Add("DejaVuSans-Bold.ttf");
    setenv("FONTCONFIG_FILE", one.conf.c_str(), 1);
    znvgdi_ReloadFonts();
    EXPECT_EQ(Listed(), kSans);
    setenv("FONTCONFIG_FILE", two.conf.c_str(), 1);
    ForgetList();
    EXPECT_EQ(Listed(), kSans) << "read again only by a reload";
    znvgdi_ReloadFonts();
    EXPECT_EQ(Listed(), kSansAndBold);
}

TEST(InstalledFonts, AFolderChangedAfterTheRescanIntervalIsReadAgain)
{
    FontFolder folder(1);
    folder.Add("DejaVuSans.ttf");
    setenv("FONTCONFIG_FILE", folder.conf.c_str(), 1);
    znvgdi_ReloadFonts();
    EXPECT_EQ(Listed(), kSans);
    // fontconfig compares whole seconds: the folder changes a second after
    // the configuration was read, and is looked at a second later.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    folder.Add("DejaVuSans-Bold.ttf");
    EXPECT_EQ(Listed(), kSans) << "the list stands until it is made again";
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ForgetList();
    EXPECT_EQ(Listed(), kSansAndBold);
}

TEST(InstalledFonts, AConfigurationTheHostMakesCurrentIsNotTheInstalledFonts)
{
    FontFolder installed(0), hosts(0);
    installed.Add("DejaVuSans.ttf");
    hosts.Add("DejaVuSans-Bold.ttf");
    setenv("FONTCONFIG_FILE", installed.conf.c_str(), 1);
    znvgdi_ReloadFonts();
    FcConfig *own = FcConfigCreate();
    ASSERT_TRUE(FcConfigParseAndLoad(own, reinterpret_cast<const FcChar8 *>(hosts.conf.c_str()), FcTrue));
    ASSERT_TRUE(FcConfigBuildFonts(own));
    ASSERT_TRUE(FcConfigSetCurrent(own));
    FcConfigDestroy(own);
    ForgetList();
    EXPECT_EQ(Listed(), kSans);
}

}  // namespace
