// Font files cut short in place and written back, over and over, while new
// processes list, create, measure and draw fonts: a file cut short under
// the font list's scan or a face's read is skipped or refused, and no
// process dies of a signal (a mapping read past the file's new end would
// raise SIGBUS). The length of the run is ZNV_TRUNCATION_SECONDS (default 3).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "znv.h"

namespace {

std::vector<char> ReadWhole(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteWhole(int fd, const std::vector<char> &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

double Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A font report callback with the calling convention of the interface (a
// lambda has none on i386).
int CALLBACK ReportNothing(ZNV_FontDesc *, LPARAM)
{
    return 1;
}

// What one process does with the fonts: every step reads the files.
void UseFonts()
{
    static uint32_t pixels[40 * 200];
    ZNV_BitmapTarget target{};
    ZNV_TARGET_FOR_BUFFER(target, ZNV_FORMAT_32BPP, pixels, 200, 40, 200);
    ZNV_Context *context = ZNV_Initialize();
    if (!context)
        _exit(3);
    ZNV_SetDevice(context, nullptr, 0, &target, 0);
    ZNV_EnumFonts(context, nullptr, ReportNothing, 0);
    ZNV_FontDesc font{};
    font.height = -20;
    strcpy(font.faceName, "dejavu sans");
    ZNV_TextRequest text{};
    text.text = "Cut short";
    text.length = 9;
    text.textColor = ZNV_RGB(255, 255, 255);
    text.bkMode = ZNV_TRANSPARENT;
    ZNV_DrwText(&text, 2, 30, context, &font);
    SIZE extent{};
    ZNV_GetTextExtent(context, "Cut short", &extent);
    ZNV_Release(context);
}

TEST(TruncatedScan, FilesCutShortInPlaceRaiseNoSignal)
{
    const char *seconds = getenv("ZNV_TRUNCATION_SECONDS");
    const double length = seconds ? atof(seconds) : 3.0;
    char folder[] = "/tmp/znv-truncated-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string root = folder;
    // The cache beside the fonts' folder, not in it: making it would change
    // the folder's time and so make fontconfig scan the files itself, with
    // FreeType's mapping of each (docs/reliability.md).
    const std::string fonts = root + "/fonts";
    ASSERT_EQ(mkdir(fonts.c_str(), 0755), 0);
    const std::vector<char> font = ReadWhole("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const std::vector<char> bold = ReadWhole("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    ASSERT_FALSE(font.empty());
    ASSERT_FALSE(bold.empty());
    const int kFiles = 24;
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; i++) {
        paths.push_back(fonts + "/font" + std::to_string(i) + ".ttf");
        int fd = open(paths.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(WriteWhole(fd, i % 2 ? bold : font));
        close(fd);
    }
    const std::string conf = root + "/fonts.conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                           "<fontconfig><dir>"
                        << fonts << "</dir><cachedir>" << root << "/cache</cachedir></fontconfig>\n";
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);

    // A first process writes fontconfig's cache while the files are whole,
    // so that the later ones list every file without looking at it.
    pid_t first = fork();
    if (first == 0) {
        UseFonts();
        _exit(0);
    }
    int status = 0;
    waitpid(first, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // The files are cut short, to a length that changes every round, left
    // so a moment, and written back in place, the same inode throughout.
    pid_t cutter = fork();
    if (cutter == 0) {
        std::vector<int> fds;
        for (const std::string &path : paths)
            fds.push_back(open(path.c_str(), O_WRONLY));
        const double end = Now() + length;
        for (unsigned round = 0; Now() < end; round++) {
            for (int i = 0; i < kFiles; i++) {
                const std::vector<char> &bytes = i % 2 ? bold : font;
                const off_t cut = off_t((bytes.size() / 97) * ((round * 31 + unsigned(i) * 7) % 97));
                if (fds[size_t(i)] < 0 || ftruncate(fds[size_t(i)], cut) != 0)
                    _exit(2);
            }
            usleep(2000);
            for (int i = 0; i < kFiles; i++)
                if (!WriteWhole(fds[size_t(i)], i % 2 ? bold : font))
                    _exit(2);
            usleep(1000);
        }
        _exit(0);
    }

    int processes = 0, signalled = 0, failed = 0;
    std::string signals;
    const double end = Now() + length;
    while (Now() < end) {
        pid_t user = fork();
        if (user == 0) {
            UseFonts();
            _exit(0);
        }
        ASSERT_GT(user, 0);
        waitpid(user, &status, 0);
        processes++;
        if (WIFSIGNALED(status)) {
            signalled++;
            signals += std::string(" ") + strsignal(WTERMSIG(status));
        } else if (WEXITSTATUS(status) != 0) {
            failed++;
        }
    }
    waitpid(cutter, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the cutter stopped: " << status;
    std::printf("%d processes beside the cutter, %d signalled, %d failed\n", processes, signalled, failed);
    EXPECT_GT(processes, 0);
    EXPECT_EQ(signalled, 0) << signals;
    EXPECT_EQ(failed, 0);
    std::string remove = "rm -rf '" + root + "'";
    EXPECT_EQ(system(remove.c_str()), 0);
}

}  // namespace
