// Several threads creating, selecting, drawing on and deleting objects at
// once, and sharing one DC and one bitmap's handle between them.
#include "support/dib.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 300;

TEST(Threads, EachOnItsOwnObjects)
{
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < kRounds; ++round) {
                HDC dc = CreateCompatibleDC(nullptr);
                HBITMAP dib = MakeDib(4, 4, 32);
                HGDIOBJ stock = SelectObject(dc, dib);
                COLORREF color = RGB(t, round & 0xFF, 7);
                bool ok = dc && dib && stock && SetPixel(dc, t % 4, round % 4, color) == color &&
                          GetPixel(dc, t % 4, round % 4) == color && SetBkColor(dc, color) == 0xFFFFFF &&
                          GetBkColor(dc) == color;
                // Half the rounds delete the bitmap while it is selected.
                if (round % 2) {
                    ok = ok && DeleteObject(dib) && GetObjectType(dib) == OBJ_BITMAP &&
                         SelectObject(dc, stock) == dib && GetObjectType(dib) == 0;
                } else {
                    ok = ok && DeleteDC(dc) && GetObjectType(dib) == OBJ_BITMAP && DeleteObject(dib);
                    dc = nullptr;
                }
                if (dc)
                    ok = ok && DeleteDC(dc);
                if (!ok)
                    ++failures;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

// Windows leaves a DC to one thread at a time (wine's gdi32 gives wrong
// results here); znvgdi guards every DC, so threads may share one.
#ifndef _WIN32
TEST(Threads, SharingOneDC)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = MakeDib(kThreads, 1, 32);
    HGDIOBJ stock = SelectObject(dc, dib);
    std::atomic<int> failures{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, dc, &failures] {
            for (int round = 0; round < kRounds * 4; ++round) {
                COLORREF color = RGB(t + 1, round & 0xFF, 0);
                // Each thread owns one pixel column; colors go through one DC.
                if (SetPixel(dc, t, 0, color) != color || GetPixel(dc, t, 0) != color)
                    ++failures;
                COLORREF previous = SetTextColor(dc, color);
                if (previous == CLR_INVALID || GetBValue(previous) != 0)
                    ++failures;
            }
        });
    }
    // Meanwhile, handles come and go, and dead ones are looked up.
    std::thread churn([&] {
        while (!stop.load()) {
            HDC other = CreateCompatibleDC(nullptr);
            DeleteDC(other);
            if (GetBkColor(other) != CLR_INVALID || GetObjectType(other) != 0)
                ++failures;
        }
    });
    for (std::thread &thread : threads)
        thread.join();
    stop = true;
    churn.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(SelectObject(dc, stock), dib);
    DeleteObject(dib);
    DeleteDC(dc);
}

// Every new DC holds the one stock bitmap; its pixel is written from all.
TEST(Threads, TheStockBitmapFromManyDCs)
{
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            HDC dc = CreateCompatibleDC(nullptr);
            for (int round = 0; round < kRounds * 4; ++round) {
                COLORREF color = (round + t) % 2 ? 0xFFFFFF : 0;
                if (SetPixel(dc, 0, 0, color) != color)
                    ++failures;
                COLORREF now = GetPixel(dc, 0, 0);
                if (now != 0 && now != 0xFFFFFF)
                    ++failures;
            }
            DeleteDC(dc);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

// Two threads delete one DC that holds a bitmap whose deletion waits: one
// DeleteDC succeeds, and the bitmap ends exactly once.
TEST(Threads, RacingDeleteDC)
{
    for (int round = 0; round < kRounds; ++round) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP dib = MakeDib(2, 2, 32);
        SelectObject(dc, dib);
        DeleteObject(dib);
        std::atomic<int> deleted{0};
        std::atomic<int> selectedAfter{0};
        auto remove = [&] { deleted += DeleteDC(dc) ? 1 : 0; };
        auto select = [&] { selectedAfter += SelectObject(dc, GetStockObject(BLACK_PEN)) ? 1 : 0; };
        std::thread a(remove), b(remove), c(select);
        a.join();
        b.join();
        c.join();
        ASSERT_EQ(deleted.load(), 1) << round;
        EXPECT_EQ(GetObjectType(dib), DWORD(0)) << round;
        EXPECT_EQ(GetObjectType(dc), DWORD(0)) << round;
    }
}
#endif

}  // namespace
