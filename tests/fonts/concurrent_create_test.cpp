// Font creation on several threads at once, each in a context of its own.
// Hosts are told not to do this, but the one shared slot must still be
// free of data races (run under the thread sanitizer to see it).
#include <gtest/gtest.h>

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

}  // namespace
