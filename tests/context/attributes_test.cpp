// The eight attribute and metric calls and the mapping of their results.
#include <gtest/gtest.h>
#include <string.h>

#include "support/dib.h"
#include "support/font_context.h"

namespace {

TEST(Attributes, NullContextGivesMinusOne)
{
    INT width = 5;
    // Left unset on purpose: with a null context only the return value is checked, so nothing
    // reads this record.
    TEXTMETRICA metrics;
    EXPECT_EQ(ZNV_GetBkColor(nullptr), -1);
    EXPECT_EQ(ZNV_SetBkColor(nullptr, 0x123456), -1);
    EXPECT_EQ(ZNV_GetBkMode(nullptr), -1);
    EXPECT_EQ(ZNV_SetBkMode(nullptr, OPAQUE), -1);
    EXPECT_EQ(ZNV_GetTextColor(nullptr), -1);
    EXPECT_EQ(ZNV_SetTextColor(nullptr, 0x123456), -1);
    EXPECT_EQ(ZNV_GetCharWidth(nullptr, 'A', &width), -1);
    EXPECT_EQ(ZNV_GetTextMetrics(nullptr, &metrics), -1);
    // A refused call must leave the caller's variable alone, and the 5 set at the start would
    // reveal a store.
    EXPECT_EQ(width, 5);
}

// A context with no target has no DC to ask. The six colour and mode calls then give 0, which
// keeps this state apart from the -1 of a null context.
TEST(Attributes, UnboundContext)
{
    ZNV_Context *context = ZNV_Initialize();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(ZNV_GetBkColor(context), 0);
    EXPECT_EQ(ZNV_SetBkColor(context, 0x123456), 0);
    EXPECT_EQ(ZNV_GetBkMode(context), 0);
    EXPECT_EQ(ZNV_SetBkMode(context, OPAQUE), 0);
    EXPECT_EQ(ZNV_GetTextColor(context), 0);
    EXPECT_EQ(ZNV_SetTextColor(context, 0x123456), 0);
    // The metric calls return the thread's last error as it stands.
    INT width = 77;
    TEXTMETRICA metrics;
    // The fill pattern makes a write visible: the low byte of tmHeight must still be 0xAB after
    // the refused call.
    memset(&metrics, 0xAB, sizeof metrics);
    // An arbitrary nonzero code. Both metric calls must return it, so the first must also leave it
    // in place for the second.
    SetLastError(4321);
    EXPECT_EQ(ZNV_GetCharWidth(context, 'A', &width), 4321);
    EXPECT_EQ(ZNV_GetTextMetrics(context, &metrics), 4321);
    EXPECT_EQ(width, 77);
    EXPECT_EQ(static_cast<unsigned char>(metrics.tmHeight & 0xFF), 0xAB);
    ZNV_Release(context);
}

TEST(Attributes, FrameBufferColorsAndModes)
{
    FontContext fc("DejaVu Sans", -20);
    ASSERT_TRUE(fc.Ready());
    // Each setter returns the value it replaces, so every expectation here rests on the line
    // before it: 0 first, then 0x00112233 once that has been set. Reordering the calls changes the
    // expected numbers.
    EXPECT_EQ(ZNV_SetTextColor(fc.context, 0x00112233), 0);  // fresh DC: black
    EXPECT_EQ(ZNV_GetTextColor(fc.context), 0x00112233);
    EXPECT_EQ(ZNV_SetTextColor(fc.context, 0x00445566), 0x00112233);
    // Asks GDI directly, so a colour merely remembered in the context would not pass.
    EXPECT_EQ(GetTextColor(fc.dc()), 0x00445566u);

    EXPECT_EQ(ZNV_SetBkColor(fc.context, 0x00010203), 0x00FFFFFF);  // fresh DC: white
    EXPECT_EQ(ZNV_GetBkColor(fc.context), 0x00010203);

    int32_t first = ZNV_SetBkMode(fc.context, TRANSPARENT);
    EXPECT_EQ(first, OPAQUE);  // a fresh DC is opaque
    EXPECT_EQ(ZNV_SetBkMode(fc.context, OPAQUE), TRANSPARENT);
    EXPECT_EQ(ZNV_GetBkMode(fc.context), OPAQUE);
}

TEST(Attributes, MetricsOfTheSelectedFont)
{
    FontContext fc("Liberation Sans", -32);
    ASSERT_TRUE(fc.Ready());
    for (uint32_t code : {'W', 'i', ' '}) {
        SCOPED_TRACE(code);
        // An output left unwritten stays at -1 and fails the test for a positive width below.
        INT want = -1, got = -1;
        // The same code as first and last makes a range of one character, so a single INT is
        // enough room.
        ASSERT_TRUE(GetCharWidthA(fc.dc(), code, code, &want));
        EXPECT_EQ(ZNV_GetCharWidth(fc.context, code, &got), 0);
        EXPECT_EQ(got, want);
        EXPECT_GT(got, 0);
    }
    TEXTMETRICA want, got;
    ASSERT_TRUE(GetTextMetricsA(fc.dc(), &want));
    // Zeroed so that a call that reports success but fills nothing fails the height check at the
    // end.
    memset(&got, 0, sizeof got);
    EXPECT_EQ(ZNV_GetTextMetrics(fc.context, &got), 0);
    EXPECT_EQ(got.tmHeight, want.tmHeight);
    EXPECT_EQ(got.tmAscent, want.tmAscent);
    EXPECT_EQ(got.tmExternalLeading, want.tmExternalLeading);
    EXPECT_EQ(got.tmAveCharWidth, want.tmAveCharWidth);
    EXPECT_GT(got.tmHeight, 0);
}

TEST(Attributes, NullOutputRecordIsRefused)
{
    FontContext fc("Liberation Sans", -32);
    ASSERT_TRUE(fc.Ready());
    // The result is the Windows error code itself, not the -1 of a null context.
    EXPECT_EQ(ZNV_GetCharWidth(fc.context, 'W', nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(ZNV_GetTextMetrics(fc.context, nullptr), ERROR_INVALID_PARAMETER);
    // Still usable afterwards.
    INT width = 0;
    EXPECT_EQ(ZNV_GetCharWidth(fc.context, 'W', &width), 0);
    EXPECT_GT(width, 0);
}

TEST(Attributes, DeviceTargetUsesTheHostsDC)
{
    DibDC dib(8, 8);
    ASSERT_TRUE(dib.Ready());
    // Gives the host's DC a known background, which the first setter call below must hand back as
    // the previous colour.
    ASSERT_NE(SetBkColor(dib.dc, 0x00FFFFFF), CLR_INVALID);
    ZNV_DeviceTarget device;
    memset(&device, 0, sizeof device);
    device.hdc = dib.dc;
    ZNV_Context *context = ZNV_Initialize();
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(ZNV_SetDevice(context, &device, 0, nullptr, 0), 0);
    EXPECT_EQ(ZNV_SetBkColor(context, 0x00203040), 0x00FFFFFF);
    EXPECT_EQ(GetBkColor(dib.dc), 0x00203040u);
    // The 0 is the black of a fresh DC. Since 0 is also what a failed read would give, the next
    // line confirms through GDI that the new colour arrived.
    EXPECT_EQ(ZNV_SetTextColor(context, 0x00050607), 0);
    EXPECT_EQ(GetTextColor(dib.dc), 0x00050607u);
    ZNV_Release(context);
}

TEST(Attributes, PlatformFailureMapping)
{
    // A device target whose hdc is no DC: every platform call fails.
    ZNV_DeviceTarget device;
    memset(&device, 0, sizeof device);
    device.hdc = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x7E5A));
    // These three checks establish the premise on the platform in use: the made-up handle has to
    // fail there, or the expectations below would prove nothing.
    ASSERT_EQ(GetBkColor(device.hdc), CLR_INVALID);
    ASSERT_EQ(SetBkColor(device.hdc, 0x10), CLR_INVALID);
    ASSERT_EQ(SetTextColor(device.hdc, 0x10), CLR_INVALID);
    ZNV_Context *context = ZNV_Initialize();
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(ZNV_SetDevice(context, &device, 0, nullptr, 0), 0);
    // CLR_INVALID is 0xFFFFFFFF, which would read as -1 in an int32_t. The failure has to come
    // back as 0 instead, because -1 stands for a null context.
    EXPECT_EQ(ZNV_GetBkColor(context), 0);
    EXPECT_EQ(ZNV_SetBkColor(context, 0x10), 0);
    EXPECT_EQ(ZNV_GetTextColor(context), 0);
    EXPECT_EQ(ZNV_GetBkMode(context), 0);
    EXPECT_EQ(ZNV_SetBkMode(context, OPAQUE), 0);
    // Set text color alone reports the error code, whatever it is.
    SetLastError(0x1234);
    // The result is stored first and GetLastError read straight after, with no call in between
    // that could replace the code.
    int32_t result = ZNV_SetTextColor(context, 0x10);
    EXPECT_EQ(result, static_cast<int32_t>(GetLastError()));
    EXPECT_NE(result, -1);  // not the platform's CLR_INVALID passed through
    SetLastError(0x2345);
    INT width = 9;
    result = ZNV_GetCharWidth(context, 'A', &width);
    EXPECT_EQ(result, static_cast<int32_t>(GetLastError()));
    EXPECT_NE(result, 0);
    ZNV_Release(context);
}

}  // namespace
