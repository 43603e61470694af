// Context creation and release, the four binding states and the active DC.
#include <gtest/gtest.h>

#include <ctype.h>
#include <string.h>

#include <string>
#include <vector>

#include "context/context.h"
#include "fonts/catalog.h"

namespace {

// The host's own device context, as a device target carries it.
struct HostDC {
    // With a null argument GDI makes a memory DC compatible with the screen, which is why later
    // checks expect OBJ_MEMDC for the host's DC too.
    HDC dc = CreateCompatibleDC(nullptr);
    // The tests declare this before their Context. Destruction runs in reverse order, so the
    // context is released while the host's DC still exists.
    ~HostDC() { DeleteDC(dc); }
};

// Releases the context even when a failed ASSERT leaves the test early. A test that releases it by
// hand must set ctx to null, or it would be released twice.
struct Context {
    ZNV_Context *ctx = ZNV_Initialize();
    ~Context()
    {
        if (ctx)
            ZNV_Release(ctx);
    }
};

TEST(Lifecycle, InitializeGivesAnUnboundContextWithZeroedScratch)
{
    Context c;
    ASSERT_NE(c.ctx, nullptr);
    EXPECT_EQ(c.ctx->font, nullptr);
    EXPECT_EQ(c.ctx->device, nullptr);
    EXPECT_EQ(c.ctx->bitmap, nullptr);
    EXPECT_EQ(c.ctx->memDC, nullptr);
    EXPECT_EQ(ActiveDC(c.ctx), nullptr);
    ASSERT_NE(c.ctx->logFont, nullptr);
    ASSERT_NE(c.ctx->glyphMetrics, nullptr);
    const LOGFONTA zeroFont = {};
    const GLYPHMETRICS zeroMetrics = {};
    EXPECT_EQ(memcmp(c.ctx->logFont, &zeroFont, sizeof zeroFont), 0);
    EXPECT_EQ(memcmp(c.ctx->glyphMetrics, &zeroMetrics, sizeof zeroMetrics), 0);
    // The standard font set has Western TrueType faces.
    EXPECT_NE(c.ctx->fonts, nullptr);
}

TEST(Lifecycle, InitializeThenReleaseSucceeds)
{
    ZNV_Context *ctx = ZNV_Initialize();
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ZNV_Release(ctx), 0);
}

TEST(Lifecycle, NullContextIsRefused)
{
    ZNV_DeviceTarget device = {};
    ZNV_BitmapTarget bitmap = {};
    // Refusal is the result 1, whether the call brings a device, a bitmap or no target at all.
    EXPECT_EQ(ZNV_Release(nullptr), 1);
    EXPECT_EQ(ZNV_SetDevice(nullptr, &device, 0, nullptr, 0), 1);
    EXPECT_EQ(ZNV_SetDevice(nullptr, nullptr, 0, &bitmap, 0), 1);
    EXPECT_EQ(ZNV_SetDevice(nullptr, nullptr, 0, nullptr, 0), 1);
}

// Binding, as a table of steps from a fresh context. Each step binds some
// targets and states the result and the state after it.
enum Arg { None, Device, NullHdcDevice, Bitmap, OtherBitmap, Both };
// Judged against the handle held before the step: SameMemDC demands that very handle, NewMemDC a
// different one, with the old one deleted.
enum MemDC { NoMemDC, NewMemDC, SameMemDC };

// One binding call and the state it must leave. {Device, 0, Device, None, SameMemDC} reads: bind
// the device, expect result 0, the device held, no bitmap, and the memory DC of an earlier step
// still there.
struct Step {
    Arg arg;
    uint8_t result;
    Arg device;   // which target `device` holds afterwards (None: null)
    Arg bitmap;   // which target `bitmap` holds afterwards
    MemDC memDC;  // absent, freshly made by this step, or kept
};

struct BindingCase {
    const char *name;
    std::vector<Step> steps;
};

// The rows encode three rules. A bitmap wins over a device, clears it and gets a new memory DC
// even when the same bitmap is bound again. A device clears the bitmap but keeps a memory DC that
// is already there. Binding neither returns 1 and changes nothing.
const BindingCase kBindingCases[] = {
    {"device", {{Device, 0, Device, None, NoMemDC}}},
    {"null hdc device", {{NullHdcDevice, 0, NullHdcDevice, None, NoMemDC}}},
    {"bitmap", {{Bitmap, 0, None, Bitmap, NewMemDC}}},
    {"both: bitmap wins", {{Both, 0, None, Bitmap, NewMemDC}}},
    {"neither on unbound", {{None, 1, None, None, NoMemDC}}},
    {"device replaced", {{Device, 0, Device, None, NoMemDC}, {NullHdcDevice, 0, NullHdcDevice, None, NoMemDC}}},
    {"neither keeps device", {{Device, 0, Device, None, NoMemDC}, {None, 1, Device, None, NoMemDC}}},
    {"neither keeps bitmap", {{Bitmap, 0, None, Bitmap, NewMemDC}, {None, 1, None, Bitmap, SameMemDC}}},
    {"same bitmap twice", {{Bitmap, 0, None, Bitmap, NewMemDC}, {Bitmap, 0, None, Bitmap, NewMemDC}}},
    {"other bitmap", {{Bitmap, 0, None, Bitmap, NewMemDC}, {OtherBitmap, 0, None, OtherBitmap, NewMemDC}}},
    {"device over memDC", {{Bitmap, 0, None, Bitmap, NewMemDC}, {Device, 0, Device, None, SameMemDC}}},
    {"neither keeps device over memDC",
     {{Bitmap, 0, None, Bitmap, NewMemDC}, {Device, 0, Device, None, SameMemDC}, {None, 1, Device, None, SameMemDC}}},
    {"bitmap after device over memDC",
     {{Bitmap, 0, None, Bitmap, NewMemDC}, {Device, 0, Device, None, SameMemDC}, {Bitmap, 0, None, Bitmap, NewMemDC}}},
    {"bitmap after device", {{Device, 0, Device, None, NoMemDC}, {Bitmap, 0, None, Bitmap, NewMemDC}}},
};

class Binding : public ::testing::TestWithParam<BindingCase> {};

// Runs all steps of a row on one context, so each step starts from the state the step before it
// left. SCOPED_TRACE adds the step's index to a failure message.
TEST_P(Binding, StatesFollowTheTable)
{
    HostDC host;
    ZNV_DeviceTarget device = {};
    device.hdc = host.dc;
    ZNV_DeviceTarget nullHdcDevice = {};
    ZNV_BitmapTarget bitmap = {};
    ZNV_BitmapTarget otherBitmap = {};
    // Used both for the arguments and for the expected state. Both yields a pointer from each of
    // the two lambdas; None yields null from each.
    auto deviceOf = [&](Arg a) -> ZNV_DeviceTarget * {
        return a == Device || a == Both ? &device : a == NullHdcDevice ? &nullHdcDevice : nullptr;
    };
    auto bitmapOf = [&](Arg a) -> ZNV_BitmapTarget * {
        return a == Bitmap || a == Both ? &bitmap : a == OtherBitmap ? &otherBitmap : nullptr;
    };

    Context c;
    ASSERT_NE(c.ctx, nullptr);
    int index = 0;
    for (const Step &step : GetParam().steps) {
        SCOPED_TRACE(index++);
        // Must be taken before the call, as the checks below need it to tell a kept memory DC from
        // a replaced one.
        HDC before = c.ctx->memDC;
        // The two numeric arguments get odd nonzero values where the other tests pass 0; the
        // expected states do not depend on them.
        EXPECT_EQ(ZNV_SetDevice(c.ctx, deviceOf(step.arg), 0xDEADBEEF, bitmapOf(step.arg), 0x12345678), step.result);
        EXPECT_EQ(c.ctx->device, deviceOf(step.device));
        EXPECT_EQ(c.ctx->bitmap, bitmapOf(step.bitmap));
        switch (step.memDC) {
        case NoMemDC: EXPECT_EQ(c.ctx->memDC, nullptr); break;
        case SameMemDC:
            EXPECT_NE(c.ctx->memDC, nullptr);
            EXPECT_EQ(c.ctx->memDC, before);
            break;
        case NewMemDC:
            // ASSERT rather than EXPECT, because the lines after it use the handle.
            ASSERT_NE(c.ctx->memDC, nullptr);
            EXPECT_NE(c.ctx->memDC, before);
            EXPECT_EQ(GetObjectType(c.ctx->memDC), static_cast<DWORD>(OBJ_MEMDC));
            if (before) {  // the displaced memory DC was deleted
                // GetObjectType gives 0 for a handle that no longer names an object.
                EXPECT_EQ(GetObjectType(before), 0u);
            }
            break;
        }
        // The active DC rule, evaluated on the state just reached.
        HDC expected = c.ctx->memDC ? c.ctx->memDC : c.ctx->device ? c.ctx->device->hdc : nullptr;
        // The memory DC comes first, then the device's hdc, then null. After "device over memDC"
        // the memory DC is thus still active although a device is bound.
        EXPECT_EQ(ActiveDC(c.ctx), expected);
    }
    // Binding never touches the host's device context.
    EXPECT_EQ(GetObjectType(host.dc), static_cast<DWORD>(OBJ_MEMDC));
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, Binding, ::testing::ValuesIn(kBindingCases),
                         [](const ::testing::TestParamInfo<BindingCase> &info) {
                             // Test names may hold only letters, digits and underscores, so "both:
                             // bitmap wins" becomes "both__bitmap_wins". Two row names that differ
                             // only in punctuation would collide.
                             std::string name;
                             // The cast matters because isalnum is undefined for negative char
                             // values.
                             for (const char *p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(Lifecycle, BindingReadsNoTargetField)
{
    // Garbage in every field, a format outside the five codes: bound all the same.
    ZNV_BitmapTarget bitmap;
    memset(&bitmap, 0xA7, sizeof bitmap);
    // Kept for the comparison below, which shows that binding does not write into the host's
    // record either.
    ZNV_BitmapTarget copy = bitmap;
    Context c;
    ASSERT_NE(c.ctx, nullptr);
    EXPECT_EQ(ZNV_SetDevice(c.ctx, nullptr, 0, &bitmap, 0), 0);
    EXPECT_EQ(memcmp(&bitmap, &copy, sizeof bitmap), 0);
    EXPECT_NE(c.ctx->memDC, nullptr);
}

TEST(Lifecycle, DeviceAfterFrameBufferKeepsTheMemoryDCActive)
{
    HostDC host;
    // A colour other than the default black, so that a change to the host's DC could not go
    // unnoticed.
    const COLORREF hostColor = RGB(1, 2, 3);
    SetTextColor(host.dc, hostColor);
    ZNV_DeviceTarget device = {};
    device.hdc = host.dc;
    ZNV_BitmapTarget bitmap = {};
    Context c;
    ASSERT_NE(c.ctx, nullptr);
    // The order is the point: the bitmap creates the memory DC, and the device bound next leaves
    // it in place.
    ASSERT_EQ(ZNV_SetDevice(c.ctx, nullptr, 0, &bitmap, 0), 0);
    ASSERT_EQ(ZNV_SetDevice(c.ctx, &device, 0, nullptr, 0), 0);
    ASSERT_NE(c.ctx->memDC, nullptr);

    ZNV_SetTextColor(c.ctx, RGB(200, 100, 50));
    EXPECT_EQ(GetTextColor(c.ctx->memDC), RGB(200, 100, 50));
    EXPECT_EQ(GetTextColor(host.dc), hostColor);
    // RGB puts red in the low byte, so (200, 100, 50) is 0x003264C8, which fits an int32_t without
    // a change of sign.
    EXPECT_EQ(ZNV_GetTextColor(c.ctx), static_cast<int32_t>(RGB(200, 100, 50)));
}

TEST(Lifecycle, DeviceTargetAloneMakesItsHdcActive)
{
    HostDC host;
    ZNV_DeviceTarget device = {};
    device.hdc = host.dc;
    Context c;
    ASSERT_NE(c.ctx, nullptr);
    ASSERT_EQ(ZNV_SetDevice(c.ctx, &device, 0, nullptr, 0), 0);
    // No bitmap was bound, so there is no memory DC and the colour goes straight to the host's DC.
    ZNV_SetTextColor(c.ctx, RGB(9, 8, 7));
    EXPECT_EQ(GetTextColor(host.dc), RGB(9, 8, 7));
    // The rule is evaluated afresh: the host may change hdc in place.
    device.hdc = nullptr;
    // The context holds the address of the host's record, not a copy, so a change to hdc shows at
    // the next evaluation. The record must therefore outlive its binding.
    EXPECT_EQ(ActiveDC(c.ctx), nullptr);
}

TEST(Lifecycle, RebindingLeavesTheFontOutOfTheNewMemoryDC)
{
    ZNV_BitmapTarget bitmap = {};
    Context c;
    ASSERT_NE(c.ctx, nullptr);
    ASSERT_EQ(ZNV_SetDevice(c.ctx, nullptr, 0, &bitmap, 0), 0);
    ZNV_FontDesc desc = {};
    desc.height = -16;
    desc.weight = 400;
    strcpy(desc.faceName, "DejaVu Sans");
    ASSERT_EQ(ZNV_CreateFont(c.ctx, &desc), 0);
    HFONT font = c.ctx->font;
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetCurrentObject(c.ctx->memDC, OBJ_FONT), font);

    // Binding again replaces the memory DC. The new one starts with its default font, and the
    // context's font is not selected into it.
    ASSERT_EQ(ZNV_SetDevice(c.ctx, nullptr, 0, &bitmap, 0), 0);
    EXPECT_EQ(c.ctx->font, font);  // the handle survives the binding
    EXPECT_NE(GetCurrentObject(c.ctx->memDC, OBJ_FONT), font);

    ASSERT_EQ(ZNV_CreateFont(c.ctx, &desc), 0);
    // Compared with the context's current handle rather than the saved one, since creating the
    // font again may have replaced it.
    EXPECT_EQ(GetCurrentObject(c.ctx->memDC, OBJ_FONT), c.ctx->font);
}

TEST(Lifecycle, ReleaseDeletesTheMemoryDCAndFontButNotTheHostDC)
{
    HostDC host;
    ZNV_DeviceTarget device = {};
    device.hdc = host.dc;
    ZNV_BitmapTarget bitmap = {};
    // A plain pointer instead of Context, because this test releases the context itself and checks
    // the result.
    ZNV_Context *ctx = ZNV_Initialize();
    ASSERT_NE(ctx, nullptr);
    ASSERT_EQ(ZNV_SetDevice(ctx, nullptr, 0, &bitmap, 0), 0);
    ZNV_FontDesc desc = {};
    desc.height = -12;
    strcpy(desc.faceName, "Liberation Serif");
    ASSERT_EQ(ZNV_CreateFont(ctx, &desc), 0);
    // Leaves the context with a memory DC and font it must delete and a device it must not, all at
    // the same time.
    ASSERT_EQ(ZNV_SetDevice(ctx, &device, 0, nullptr, 0), 0);
    // Copied out now, as the context must not be read after its release.
    HDC memDC = ctx->memDC;
    HFONT font = ctx->font;
    ASSERT_NE(memDC, nullptr);
    ASSERT_NE(font, nullptr);

    EXPECT_EQ(ZNV_Release(ctx), 0);
    EXPECT_EQ(GetObjectType(memDC), 0u);
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_EQ(GetObjectType(host.dc), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_EQ(device.hdc, host.dc);  // borrowed records untouched
}

TEST(Lifecycle, ContextsAreIndependent)
{
    ZNV_BitmapTarget first = {}, second = {};
    Context a, b;
    ASSERT_NE(a.ctx, nullptr);
    ASSERT_NE(b.ctx, nullptr);
    ASSERT_EQ(ZNV_SetDevice(a.ctx, nullptr, 0, &first, 0), 0);
    ASSERT_EQ(ZNV_SetDevice(b.ctx, nullptr, 0, &second, 0), 0);
    EXPECT_NE(a.ctx->memDC, b.ctx->memDC);
    HDC kept = b.ctx->memDC;
    ASSERT_EQ(ZNV_Release(a.ctx), 0);
    // Stops the destructor of Context from releasing it a second time.
    a.ctx = nullptr;
    EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_MEMDC));
    // A fresh DC is opaque, so reading TRANSPARENT back shows that the second context still
    // reaches its own DC after the first is gone.
    ZNV_SetBkMode(b.ctx, TRANSPARENT);
    EXPECT_EQ(GetBkMode(kept), TRANSPARENT);
}

}  // namespace
