// Font creation on several threads at once, each in a context of its own.
// Hosts are told not to do this, but the one shared slot must still be
// free of data races (run under the thread sanitizer to see it).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/catalog_fixture.h"

namespace {

TEST(ConcurrentFontCreation, EachContextKeepsItsOwnFont)
{
    const int kThreads = 4;
    const int kRounds = 200;
    const char *const kFaces[kThreads] = {"dejavu sans", "liberation serif bold", "DejaVu-Sans-Mono",
                                          "liberation_mono italic"};
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            FrameContext frame(ZNV_FORMAT_32BPP, 1, 2, 2);
            ZNV_Context *context = frame.context;
            for (int i = 0; i < kRounds; ++i) {
                ZNV_FontDesc description = Describe(kFaces[t], -10 - i % 7);
                if (ZNV_CreateFont(context, &description) != 0 ||
                    GetCurrentObject(context->memDC, OBJ_FONT) != context->font)
                    ++failures[t];
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

// Contexts made and released on several threads while another adds and
// removes a font file: each context has a whole catalog of one font set
// (the shared one's count and release free of races under the sanitizer),
// and matches by it.
TEST(ConcurrentFontCreation, ContextsShareCatalogsWhileTheFontSetChanges)
{
#ifdef _WIN32
    // gdi32 under wine enumerates a font set that is changing as it goes:
    // now and then a context's catalog lacks a face that never left (seen:
    // "dejavu sans mono" unmatched), which is the platform's list, not ours.
    GTEST_SKIP() << "whole catalogs during a font-set change are the Linux platform's guarantee";
#endif
    const int kThreads = 4;
    const int kRounds = 100;
    const char *const kTinos = "/usr/share/fonts/truetype/croscore/Tinos-Regular.ttf";
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    std::thread changer([&] {
        for (int i = 0; i < 50; ++i) {
            AddFontResourceExA(kTinos, FR_PRIVATE, nullptr);
            RemoveFontResourceExA(kTinos, FR_PRIVATE, nullptr);
        }
    });
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                FrameContext frame(ZNV_FORMAT_32BPP, 1, 2, 2);
                ZNV_FontDesc description = Describe("dejavu sans mono", -12);
                const std::string tinos = [&] {
                    ZNV_FontDesc t2 = Describe("tinos", -12);
                    ZNV_CreateFont(frame.context, &t2);
                    return std::string(t2.faceName);
                }();
                if (ZNV_CreateFont(frame.context, &description) != 0 ||
                    std::string(description.faceName) != "DejaVu Sans Mono" || (tinos != "tinos" && tinos != "Tinos"))
                    ++failures[t];
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    changer.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

}  // namespace
