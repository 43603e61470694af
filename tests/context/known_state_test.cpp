// What a context knows of its own memory DC without asking (colours, mode,
// the font's record, the rotation matrix) is what the platform would answer:
// the same returns as the platform's own calls on a DC of its own, the same
// pixels as a fresh context, and nothing known about a DC the host owns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dib.h"
#include "support/font_desc.h"
#include "support/frame_buffer.h"

namespace {

// One attribute through the exports and straight through the platform.
struct Attribute {
    const char *name;
    int32_t (*set)(ZNV_Context *, uint32_t);
    int32_t (*get)(ZNV_Context *);
    uint32_t (*platformSet)(HDC, uint32_t);
    uint32_t (*platformGet)(HDC);
};

const Attribute kAttributes[] = {
    {"text colour", [](ZNV_Context *c, uint32_t v) { return ZNV_SetTextColor(c, v); }, ZNV_GetTextColor,
     [](HDC dc, uint32_t v) { return (uint32_t)SetTextColor(dc, v); },
     [](HDC dc) { return (uint32_t)GetTextColor(dc); }},
    {"background colour", [](ZNV_Context *c, uint32_t v) { return ZNV_SetBkColor(c, v); }, ZNV_GetBkColor,
     [](HDC dc, uint32_t v) { return (uint32_t)SetBkColor(dc, v); }, [](HDC dc) { return (uint32_t)GetBkColor(dc); }},
    {"background mode", [](ZNV_Context *c, uint32_t v) { return ZNV_SetBkMode(c, (int32_t)v); }, ZNV_GetBkMode,
     [](HDC dc, uint32_t v) { return (uint32_t)SetBkMode(dc, (int)v); },
     [](HDC dc) { return (uint32_t)GetBkMode(dc); }},
};

// Sets and reads in a row, the same value again and again, then others:
// every return is the platform's, read off a DC that knows nothing.
TEST(KnownState, RepeatedSetsAndReadsReturnWhatThePlatformReturns)
{
    for (const Attribute &a : kAttributes) {
        SCOPED_TRACE(a.name);
        const bool mode = std::string(a.name) == "background mode";
        const uint32_t values[] = {mode ? 1u : 0x102030u, mode ? 1u : 0x102030u, mode ? 1u : 0x102030u,
                                   mode ? 2u : 0x405060u, mode ? 2u : 0x405060u, mode ? 1u : 0x102030u};
        FrameContext frame;
        HDC plain = CreateCompatibleDC(nullptr);
        for (uint32_t value : values) {
            EXPECT_EQ((uint32_t)a.set(frame.context, value), a.platformSet(plain, value));
            EXPECT_EQ((uint32_t)a.get(frame.context), a.platformGet(plain));
            EXPECT_EQ((uint32_t)a.get(frame.context), a.platformGet(plain));
        }
        // A new frame buffer has a new memory DC, with the platform's
        // defaults: nothing the old one held is known of it.
        FrameBuffer other(ZNV_FORMAT_32BPP, 15, 16, 16);
        ASSERT_EQ(ZNV_SetDevice(frame.context, nullptr, 0, &other.target, 0), 0);
        HDC fresh = CreateCompatibleDC(nullptr);
        EXPECT_EQ((uint32_t)a.get(frame.context), a.platformGet(fresh));
        EXPECT_EQ((uint32_t)a.set(frame.context, values[0]), a.platformSet(fresh, values[0]));
        DeleteDC(fresh);
        DeleteDC(plain);
    }
}

// The host's own DC may change under the library between two draws.
TEST(KnownState, AColourTheHostSetsOnItsOwnDCIsDrawn)
{
    DibDC host(60, 40, 0);
    ASSERT_NE(host.bits, nullptr);
    ZNV_DeviceTarget target;
    memset(&target, 0, sizeof target);
    target.hdc = host.dc;
    ZNV_Context *context = ZNV_Initialize();
    ASSERT_EQ(ZNV_SetDevice(context, &target, 0, nullptr, 0), 0);
    ZNV_FontDesc font = Describe("dejavu sans", -20);
    ASSERT_EQ(ZNV_CreateFont(context, &font), 0);
    ZNV_TextRequest request;
    memset(&request, 0, sizeof request);
    request.text = "H";
    request.length = 1;
    for (COLORREF colour : {0x00112233u, 0x00445566u}) {
        SetTextColor(host.dc, colour);
        ZNV_ExtTextOut(context, 10, 30, &request, &font);
        std::vector<uint32_t> inks;
        for (int i = 0; i < 60 * 40; ++i)
            if (host.bits[i] != 0 && (inks.empty() || inks.back() != host.bits[i]))
                inks.push_back(host.bits[i]);
        // A DIB colour: blue in the low byte.
        const uint32_t dib = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
        EXPECT_EQ(inks, std::vector<uint32_t>{dib});
    }
    ZNV_Release(context);
}

// Each draw as a fresh context draws it: after the angle, the font and the
// colour change between draws of one context.
TEST(KnownState, DrawsFollowTheAngleTheFontAndTheColour)
{
    struct Draw {
        double angle;
        int32_t height;
        COLORREF colour;
    };
    const Draw draws[] = {{0.0, -16, 0x0000FF},
                          {0.0, -16, 0x0000FF},
                          {1.5707963267949, -16, 0x0000FF},
                          {1.5707963267949, -24, 0x0000FF},
                          {0.5235987755983, -24, 0x00FF00},
                          {0.0, -16, 0x00FF00}};
    auto render = [](ZNV_Context *context, FrameBuffer &frame, const Draw &d) {
        frame.target.angle = d.angle;
        ZNV_FontDesc font = Describe("dejavu sans", d.height);
        ZNV_CreateFont(context, &font);
        ZNV_SetTextColor(context, d.colour);
        ZNV_TextRequest request;
        memset(&request, 0, sizeof request);
        request.text = "Ag\nb";
        request.length = 4;
        std::fill(frame.words.begin(), frame.words.end(), 0u);
        ZNV_ExtTextOut(context, 60, 60, &request, &font);
        return frame.words;
    };
    FrameBuffer shared(ZNV_FORMAT_32BPP, 127, 129, 128);
    ZNV_Context *context = ZNV_Initialize();
    ASSERT_EQ(ZNV_SetDevice(context, nullptr, 0, &shared.target, 0), 0);
    for (const Draw &d : draws) {
        SCOPED_TRACE(d.angle);
        SCOPED_TRACE(d.height);
        const std::vector<uint32_t> got = render(context, shared, d);
        FrameBuffer own(ZNV_FORMAT_32BPP, 127, 129, 128);
        ZNV_Context *fresh = ZNV_Initialize();
        ASSERT_EQ(ZNV_SetDevice(fresh, nullptr, 0, &own.target, 0), 0);
        EXPECT_EQ(got, render(fresh, own, d));
        ZNV_Release(fresh);
    }
    ZNV_Release(context);
}

}  // namespace
