// Several threads, each with its own context and frame buffer (or device
// context), draw in a loop for a bounded time (ZNV_THREADS_SECONDS, default
// 2); every frame must equal the same frame drawn while no other thread ran.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "support/dib.h"
#include "support/scene.h"

namespace {

// Checks that draws running in parallel give the same bytes as draws made alone. Each test first
// draws three frames a scene on the main thread and keeps them as the reference, then starts
// several threads a scene, each with a drawer of its own, which redraw those frames in the same
// order and compare. The reference is complete before the first thread starts and is only read
// afterwards, so it needs no lock. Mismatches and draws are counted in atomics, and font creation
// goes through one mutex.
struct Scene {
    const char *face;
    int32_t height;
    int32_t format;
    double angle;
    double step;  // the target turns by this at every draw
    int32_t orientation;
    int32_t direction;
    const char *text;
};

// The device test takes the first three entries, so reordering the table changes what it covers.
// An entry with a step of 0 yields the same frame three times.
const Scene kScenes[] = {
    {"dejavu sans", -16, 32, 0.0, 0.0, 0, 0, "The quick brown fox\r\njumps over the lazy dog"},
    {"liberation serif italic", -22, 4, 0.5, 0.25, 1, 1, "Pack my box with\nfive dozen jugs"},
    {"dejavu sans mono bold", 18, 1, 3.0, 0.0, 2, 2, "VERTICAL"},
    {"liberation mono", -12, 2, -0.7, -0.1, 3, 3, "reversed lines"},
    {"dejavu serif", -30, 16, 1.5707963267949, 0.0, 0, 0, "Sphinx of black quartz"},
    {"liberation sans bold", -14, 32, 0.2, 0.05, 0, 1, "judge my vow\n0123456789 \xE9\xE8"},
};
const size_t kSceneCount = sizeof kScenes / sizeof kScenes[0];
// A turning scene repeats its frames after this many draws.
const int kFramesPerTurn = 3;

// Font creation shares one process-wide slot, so callers serialise it.
std::mutex gCreateFont;

struct Drawer {
    const Scene &scene;
    ZNV_Context *context = ZNV_Initialize();
    Canvas canvas;
    ZNV_FontDesc font;
    std::string text;

    explicit Drawer(const Scene &s)
        : scene(s), canvas(300, 200, s.format), font(Describe(s.face, s.height, FW_NORMAL)), text(s.text)
    {
        canvas.target.orientation = scene.orientation;
        canvas.target.rotationStep = scene.step;
        ZNV_SetDevice(context, nullptr, 0, &canvas.target, 0);
        CreateFont();
        ZNV_SetTextColor(context, 0x00336699);
    }
    // The body runs before members are destroyed, so the context is released while the canvas
    // bound to it still exists.
    ~Drawer() { ZNV_Release(context); }

    void CreateFont()
    {
        // Not recursive: a caller must not already hold gCreateFont.
        std::lock_guard<std::mutex> lock(gCreateFont);
        ZNV_CreateFont(context, &font);
    }

    // Frame `round` of the scene: the angle restarts every kFramesPerTurn
    // draws, so frames repeat.
    std::vector<uint8_t> Draw(int round)
    {
        // Rounds must run in order from 0, because the rounds between restarts rely on the angle
        // the previous draw left. With angle 0.5 and step 0.25, rounds 0, 1 and 2 begin at 0.5,
        // 0.75 and 1.0, and round 3 is back at 0.5.
        if (round % kFramesPerTurn == 0)
            canvas.target.angle = scene.angle;
        canvas.clear();
        ZNV_TextRequest request = MakeRequest(text, 0x00336699, scene.direction);
        ZNV_ExtTextOut(context, 60, 80, &request, &font);
        // Returned by value, so a kept frame survives the clear of the next draw.
        return canvas.pixels;
    }
};

// The same scenes on a device target: a memory DC over a 32-bit DIB
// section of the drawer's own, one SetPixel a set bit.
struct DeviceDrawer : DibDC {
    const Scene &scene;
    ZNV_Context *context = ZNV_Initialize();
    ZNV_DeviceTarget target;
    ZNV_FontDesc font;
    std::string text;

    explicit DeviceDrawer(const Scene &s)
        : DibDC(300, 200), scene(s), font(Describe(s.face, s.height, FW_NORMAL)), text(s.text)
    {
        memset(&target, 0, sizeof target);
        target.hdc = dc;
        target.orientation = scene.orientation;
        target.rotationStep = scene.step;
        ZNV_SetDevice(context, &target, 0, nullptr, 0);
        // Held to the end of the constructor, so it covers the colour call as well.
        std::lock_guard<std::mutex> lock(gCreateFont);
        ZNV_CreateFont(context, &font);
        ZNV_SetTextColor(context, 0x00336699);
    }
    ~DeviceDrawer() { ZNV_Release(context); }
    std::vector<uint32_t> Draw(int round)
    {
        if (round % kFramesPerTurn == 0)
            target.angle = scene.angle;
        // An empty frame has no ink, so it fails the reference check, and in a thread it differs
        // from any reference that has pixels.
        if (!bits)
            return {};
        // The size must match the 300 by 200 given to DibDC: 60000 pixels of 4 bytes.
        memset(bits, 0, 300 * 200 * 4);
        ZNV_TextRequest request = MakeRequest(text, 0x00336699, scene.direction);
        ZNV_ExtTextOut(context, 60, 80, &request, &font);
        return std::vector<uint32_t>(bits, bits + 300 * 200);
    }
};

double BoundSeconds()
{
    const char *value = getenv("ZNV_THREADS_SECONDS");
    // atof gives 0 for text that is no number, so "abc", "0" and "-1" all fall back to 2 seconds.
    return value && atof(value) > 0 ? atof(value) : 2.0;
}

TEST(Threads, ConcurrentDrawsEqualSingleThreadedDraws)
{
    std::vector<std::vector<std::vector<uint8_t>>> expected(kSceneCount);
    for (size_t i = 0; i < kSceneCount; ++i) {
        Drawer drawer(kScenes[i]);
        for (int frame = 0; frame < kFramesPerTurn; ++frame) {
            expected[i].push_back(drawer.Draw(frame));
            // Without this check, blank frames would equal blank frames and the comparison would
            // prove nothing.
            EXPECT_GT(drawer.canvas.ink(), 0u) << "no ink for " << kScenes[i].text << ", frame " << frame;
        }
        if (kScenes[i].step != 0.0) {
            EXPECT_NE(expected[i][0], expected[i][1]) << kScenes[i].text << " should turn";
        }
    }

    // Taken after the reference draws, so their time does not count against the bound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(BoundSeconds());
    const int minimumRounds = 12;
    std::atomic<int> mismatches{0};
    std::atomic<long> draws{0};
    std::vector<std::thread> threads;
    for (int copy = 0; copy < 2; ++copy) {
        for (size_t i = 0; i < kSceneCount; ++i) {
            // i is captured by value because the loop goes on changing it; the locals captured by
            // reference stay alive until the joins below.
            threads.emplace_back([&, i] {
                Drawer drawer(kScenes[i]);
                for (int round = 0; round < minimumRounds || std::chrono::steady_clock::now() < deadline; ++round) {
                    if (drawer.Draw(round) != expected[i][round % kFramesPerTurn])
                        ++mismatches;
                    ++draws;
                    // Calls that need no serialising run meanwhile.
                    SIZE extent;
                    ZNV_GetTextExtent(drawer.context, drawer.text.c_str(), &extent);
                    int32_t width;
                    ZNV_GetCharWidth(drawer.context, 'W', &width);
                    // Runs after rounds 2, 5, 8 and so on. The description is unchanged, so later
                    // frames must still match the reference.
                    if (round % kFramesPerTurn == kFramesPerTurn - 1)
                        drawer.CreateFont();  // serialised, as the contract asks
                }
            });
        }
    }
    for (std::thread &t : threads)
        t.join();
    printf("%ld draws on %zu threads\n", draws.load(), threads.size());
    EXPECT_EQ(mismatches.load(), 0) << "of " << draws.load() << " draws";
    // At least 12 rounds on each of 2 * 6 threads, 144 draws, even if the deadline has already
    // passed.
    EXPECT_GE(draws.load(), long(minimumRounds * 2 * kSceneCount));
}

TEST(Threads, ConcurrentDeviceDrawsEqualSingleThreadedDraws)
{
    const size_t scenes = 3;
    std::vector<std::vector<std::vector<uint32_t>>> expected(scenes);
    for (size_t i = 0; i < scenes; ++i) {
        DeviceDrawer drawer(kScenes[i]);
        for (int frame = 0; frame < kFramesPerTurn; ++frame) {
            expected[i].push_back(drawer.Draw(frame));
            size_t ink = 0;
            for (uint32_t p : expected[i].back())
                ink += p != 0;
            EXPECT_GT(ink, 0u) << kScenes[i].text;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(BoundSeconds() / 2);
    const int minimumRounds = 6;
    std::atomic<int> mismatches{0};
    std::atomic<long> draws{0};
    std::vector<std::thread> threads;
    for (int copy = 0; copy < 3; ++copy)
        for (size_t i = 0; i < scenes; ++i)
            threads.emplace_back([&, i] {
                DeviceDrawer drawer(kScenes[i]);
                for (int round = 0; round < minimumRounds || std::chrono::steady_clock::now() < deadline; ++round) {
                    if (drawer.Draw(round) != expected[i][round % kFramesPerTurn])
                        ++mismatches;
                    ++draws;
                }
            });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0) << "of " << draws.load() << " draws";
    // Three copies of three scenes make 9 threads, so at least 6 * 9 = 54 draws.
    EXPECT_GE(draws.load(), long(minimumRounds * 3 * scenes));
}

}  // namespace
