// Several threads, each with its own context and frame buffer, draw at the
// same time; every draw must equal a single-threaded draw of the same scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "scene.h"

namespace {

struct Scene {
    const char *face;
    int32_t height;
    double angle;
    int32_t orientation;
    int32_t direction;
    const char *text;
};

const Scene kScenes[] = {
    {"dejavu sans", -16, 0.0, 0, 0, "The quick brown fox\r\njumps over the lazy dog"},
    {"liberation serif italic", -22, 0.5, 1, 1, "Pack my box with\nfive dozen jugs"},
    {"dejavu sans mono bold", 18, 3.0, 2, 2, "VERTICAL"},
    {"liberation mono", -12, -0.7, 3, 3, "reversed lines"},
    {"dejavu serif", -30, 1.5707963267949, 0, 0, "Sphinx of black quartz"},
    {"liberation sans bold", -14, 0.2, 0, 1, "judge my vow\n0123456789"},
};

// Font creation shares one process-wide slot, so callers serialise it.
std::mutex gCreateFont;

struct Drawer {
    ZNV_Context *context = ZNV_Initialize();
    Canvas canvas{300, 200};
    ZNV_FontDesc font;
    std::string text;

    explicit Drawer(const Scene &scene) : font(MakeFont(scene.face, scene.height)), text(scene.text)
    {
        canvas.target.angle = scene.angle;
        canvas.target.orientation = scene.orientation;
        ZNV_SetDevice(context, nullptr, 0, &canvas.target, 0);
        std::lock_guard<std::mutex> lock(gCreateFont);
        ZNV_CreateFont(context, &font);
        ZNV_SetTextColor(context, 0x00336699);
    }
    ~Drawer() { ZNV_Release(context); }

    std::vector<uint32_t> Draw(int32_t direction)
    {
        std::fill(canvas.pixels.begin(), canvas.pixels.end(), 0u);
        ZNV_TextRequest request = MakeRequest(text, 0x00336699, direction);
        ZNV_ExtTextOut(context, 60, 80, &request, &font);
        return canvas.pixels;
    }
};

TEST(Threads, ConcurrentDrawsEqualSingleThreadedDraws)
{
    const size_t count = sizeof kScenes / sizeof kScenes[0];
    std::vector<std::vector<uint32_t>> expected;
    for (const Scene &scene : kScenes) {
        Drawer drawer(scene);
        expected.push_back(drawer.Draw(scene.direction));
        const std::vector<uint32_t> &drawn = expected.back();
        EXPECT_GT(std::count_if(drawn.begin(), drawn.end(), [](uint32_t p) { return p != 0; }), 0)
            << "no ink for " << scene.text;
    }

    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int copy = 0; copy < 2; ++copy) {
        for (size_t i = 0; i < count; ++i) {
            threads.emplace_back([&, i] {
                Drawer drawer(kScenes[i]);
                for (int round = 0; round < 40; ++round) {
                    if (drawer.Draw(kScenes[i].direction) != expected[i])
                        ++mismatches;
                    if (round % 10 == 9) {
                        // Font creation too, serialised as the contract asks.
                        std::lock_guard<std::mutex> lock(gCreateFont);
                        ZNV_CreateFont(drawer.context, &drawer.font);
                    }
                }
            });
        }
    }
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
