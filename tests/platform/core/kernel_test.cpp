// Last error per thread, the version, and the small kernel and C-runtime calls.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// The two threads check their codes while both are alive, with nothing
// but atomics in between (thread start and join may set codes of their own).
TEST(LastError, BelongsToEachThread)
{
    std::atomic<int> step{0};
    DWORD seenAtStart = 1, seenAfterMain = 0, seenByMain = 0;
    std::thread other([&] {
        seenAtStart = GetLastError();
        SetLastError(77);
        step = 1;
        while (step != 2) {
        }
        seenAfterMain = GetLastError();
        step = 3;
    });
    while (step != 1) {
    }
    SetLastError(5);
    seenByMain = GetLastError();
    step = 2;
    while (step != 3) {
    }
    other.join();
    EXPECT_EQ(seenAtStart, DWORD(0));
    EXPECT_EQ(seenAfterMain, DWORD(77));
    EXPECT_EQ(seenByMain, DWORD(5));
}

TEST(Version, IsOfTheNTFamily)
{
    DWORD version = GetVersion();
    EXPECT_EQ(version & 0x80000000u, 0u);
    EXPECT_GE(version & 0xFF, 5u);  // major version, Windows 2000 or later
}

TEST(Kernel, DisableThreadLibraryCallsNeedsAModule)
{
    SetLastError(0);
    EXPECT_FALSE(DisableThreadLibraryCalls(nullptr));
    EXPECT_EQ(GetLastError(), DWORD(126));  // ERROR_MOD_NOT_FOUND
}

TEST(Kernel, LstrcpyA)
{
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(lstrcpyA(buffer, "abc"), buffer);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(lstrcpyA(buffer, ""), buffer);
    EXPECT_STREQ(buffer, "");
    SetLastError(0);
    EXPECT_EQ(lstrcpyA(nullptr, "abc"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    EXPECT_EQ(lstrcpyA(buffer, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(Runtime, StrrevAndStrlwr)
{
    struct {
        const char *in, *reversed, *lowered;
    } cases[] = {
        {"", "", ""}, {"a", "a", "a"}, {"Ab", "bA", "ab"}, {"AbC1", "1CbA", "abc1"}, {"X\xC4Y", "Y\xC4X", "x\xC4y"}};
    for (const auto &c : cases) {
        std::string s = c.in;
        EXPECT_EQ(_strrev(&s[0]), &s[0]);
        EXPECT_EQ(s, c.reversed) << c.in;
        s = c.in;
        EXPECT_EQ(_strlwr(&s[0]), &s[0]);
        EXPECT_EQ(s, c.lowered) << c.in;
    }
}

}  // namespace
