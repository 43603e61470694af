// A call of 64 bytes or more keeps the glyphs it drew and writes their
// repeats from its copies, on a frame buffer through byte offsets worked
// out for that call's target; a context that draws a key again keeps them
// from draw to draw. Drawn line by line instead, each line a call too
// short to keep copies on a fresh context (which keeps nothing yet), the
// same text must leave the same memory, byte for byte (guard rows and row
// slack included), and the same glyph record, whether drawn whole by a
// fresh context (its own copies) or by one that drew it before.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "context/context.h"
#include "support/font_desc.h"
#include "support/guarded_frame.h"

namespace {

using Frame = GuardedFrame;

struct Drawn {
    std::vector<uint8_t> bytes;
    GLYPHMETRICS record;
};

class GlyphMemo : public ::testing::Test {
protected:
    ZNV_Context *context = ZNV_Initialize();
    void SetUp() override { ASSERT_NE(context, nullptr); }
    void TearDown() override { ZNV_Release(context); }

    int32_t Draw(const std::string &text, int32_t height, int32_t x, int32_t y)
    {
        return DrawOn(context, text, height, x, y);
    }

    static int32_t DrawOn(ZNV_Context *on, const std::string &text, int32_t height, int32_t x, int32_t y)
    {
        ZNV_FontDesc font = Describe("dejavu sans", height, FW_NORMAL);
        ZNV_TextRequest request;
        memset(&request, 0, sizeof request);
        request.text = text.c_str();
        request.length = (int32_t)text.size();
        request.textColor = 0x00C08040;  // three different bytes: part-pixels show
        request.bkMode = 1;
        return ZNV_DrwText(&request, x, y, on, &font);
    }

    // One draw by a context of its own, bound to the frame: nothing kept
    // from an earlier draw.
    static int32_t DrawFresh(Frame &frame, const std::string &text, int32_t height, int32_t x, int32_t y,
                             GLYPHMETRICS *record)
    {
        ZNV_Context *fresh = ZNV_Initialize();
        if (!fresh || ZNV_SetDevice(fresh, nullptr, 0, &frame.target, 0) != 0)
            return -1;
        const int32_t drawn = DrawOn(fresh, text, height, x, y);
        *record = *fresh->glyphMetrics;
        ZNV_Release(fresh);
        return drawn;
    }

    // The lines as one call, by the fixture's context and by a fresh one,
    // and each line as a fresh context's call at the pen its line break
    // gives (unrotated: the font's height a line, up or down).
    void DrawBothWays(Frame &frame, const std::vector<std::string> &lines, int32_t height, int32_t x, int32_t y,
                      Drawn *whole, Drawn *wholeFresh, Drawn *byLine)
    {
        ASSERT_EQ(ZNV_SetDevice(context, nullptr, 0, &frame.target, 0), 0);
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i)
            text += (i ? "\n" : "") + lines[i];
        ASSERT_GE(text.size(), 64u);
        frame.Clear();
        ASSERT_EQ(Draw(text, height, x, y), 0);
        whole->bytes = frame.bytes;
        whole->record = *context->glyphMetrics;
        frame.Clear();
        ASSERT_EQ(DrawFresh(frame, text, height, x, y, &wholeFresh->record), 0);
        wholeFresh->bytes = frame.bytes;
        frame.Clear();
        const int32_t sign = frame.target.orientation >= 2 ? -1 : 1;
        for (size_t i = 0; i < lines.size(); ++i) {
            ASSERT_LT(lines[i].size(), 64u);
            ASSERT_EQ(DrawFresh(frame, lines[i], height, x, y + sign * (int32_t)i * height, &byLine->record), 0);
        }
        byLine->bytes = frame.bytes;
    }
};

TEST_F(GlyphMemo, RepeatsDrawAsShortCallsInEveryFormatOrientationAndClip)
{
    // Repeated letters, spaces, and a last character that is a space in
    // one text and a glyph in the other (the record after the call).
    const std::vector<std::vector<std::string>> texts = {
        {"aaaa bbbb abab", "WWmm 0101 ;;gj", "abab WWmm gjgj", "bbbb aaaa 1010", "Wa Wa W a "},
        {"gjW; mmmm", "W;gj abab W", "aaaa bbbb ab", "mm gj W; 1010 aa", "0101 mm WWgj"},
    };
    const struct {
        int32_t format, stride;                                             // stride 0: a row's own width
    } targets[] = {{1, 0},   {2, 0}, {4, 0}, {16, 0}, {32, 0}, {32, -200},  // rows run backwards in memory
                   {4, 61},                                                 // rows overlap in memory by part-pixels
                   {32, 7},                                                 // rows overlap in memory
                   {2, 1000}};                                              // wide slack between rows
    const int32_t width = 180, height = 90;
    const struct {
        int32_t x, y;
    } starts[] = {{20, 80}, {160, 12}, {90, 45}, {-4, 60}, {176, 40}, {60, -3}, {60, 92}, {30, 88}};
    size_t inked = 0;
    for (const auto &t : targets) {
        const int32_t unitsPerRow = t.format == 1 ? width / 8 + 1 : t.format == 4 ? 3 * width + 3 : width + 1;
        const int32_t stride = t.stride ? t.stride : unitsPerRow;
        for (int32_t orientation = 0; orientation < 4; ++orientation) {
            Frame frame(t.format, width, height, stride, orientation);
            for (int32_t px : {-12, -16, -30}) {
                for (const auto &start : starts) {
                    for (const auto &lines : texts) {
                        SCOPED_TRACE("format " + std::to_string(t.format) + " stride " + std::to_string(stride) +
                                     " orientation " + std::to_string(orientation) + " px " + std::to_string(px) +
                                     " at " + std::to_string(start.x) + "," + std::to_string(start.y) + " text " +
                                     lines[0]);
                        Drawn whole, wholeFresh, byLine;
                        DrawBothWays(frame, lines, px, start.x, start.y, &whole, &wholeFresh, &byLine);
                        if (HasFatalFailure())
                            return;
                        ASSERT_TRUE(wholeFresh.bytes == byLine.bytes);
                        EXPECT_EQ(memcmp(&wholeFresh.record, &byLine.record, sizeof whole.record), 0);
                        ASSERT_TRUE(whole.bytes == byLine.bytes);
                        EXPECT_EQ(memcmp(&whole.record, &byLine.record, sizeof whole.record), 0);
                        frame.bytes = whole.bytes;
                        inked += frame.Ink() > 0;
                    }
                }
            }
        }
    }
    // Most draws land at least partly inside.
    EXPECT_GT(inked, sizeof targets / sizeof targets[0] * 4 * 3 * 2 * 4);
}

// Under a turned matrix that no draw used before, a draw's glyphs are its
// own (the platform lists no ink for them, so the call makes its copies'
// offsets from their bits); the next draw under the same matrix shares
// them (with ink lists). The two must leave the same memory and record.
TEST_F(GlyphMemo, ADrawsOwnGlyphsDrawAsSharedOnes)
{
    const std::string text = "abab WWmm gjgj 0101 @@%% abab\nWWmm gjgj ;;:: 0101 @@%%\nmmmm aaaa Wg";
    const struct {
        int32_t format, stride;
    } targets[] = {{2, 0}, {4, 0}, {16, 0}, {32, 0}, {32, -230}, {4, 71}, {32, 9}};
    const int32_t width = 200, height = 120;
    const struct {
        int32_t x, y;
    } starts[] = {{100, 60}, {-6, 30}, {190, 110}, {40, -4}};
    int turn = 0;
    size_t inked = 0;
    for (const auto &t : targets) {
        const int32_t unitsPerRow = t.format == 4 ? 3 * width + 3 : width + 1;
        const int32_t stride = t.stride ? t.stride : unitsPerRow;
        for (int32_t orientation = 0; orientation < 4; ++orientation) {
            Frame frame(t.format, width, height, stride, orientation);
            for (int32_t px : {-11, -16, -22}) {
                for (const auto &start : starts) {
                    // An angle of its own: a matrix no earlier draw used.
                    frame.target.angle = 0.2 + 0.0173 * ++turn;
                    SCOPED_TRACE("format " + std::to_string(t.format) + " stride " + std::to_string(stride) +
                                 " orientation " + std::to_string(orientation) + " px " + std::to_string(px) + " at " +
                                 std::to_string(start.x) + "," + std::to_string(start.y));
                    ASSERT_EQ(ZNV_SetDevice(context, nullptr, 0, &frame.target, 0), 0);
                    Drawn own, shared;
                    frame.Clear();
                    ASSERT_EQ(Draw(text, px, start.x, start.y), 0);
                    own.bytes = frame.bytes;
                    own.record = *context->glyphMetrics;
                    frame.Clear();
                    ASSERT_EQ(Draw(text, px, start.x, start.y), 0);
                    shared.bytes = frame.bytes;
                    shared.record = *context->glyphMetrics;
                    ASSERT_TRUE(own.bytes == shared.bytes);
                    EXPECT_EQ(memcmp(&own.record, &shared.record, sizeof own.record), 0);
                    inked += frame.Ink() > 0;
                }
            }
        }
    }
    EXPECT_GT(inked, sizeof targets / sizeof targets[0] * 4 * 3 * 3);
}

// A target rebound between calls: copies are kept for one stride, format
// and orientation, so a glyph kept for one is never written into another.
TEST_F(GlyphMemo, ARetargetedContextDrawsAsAFreshOne)
{
    const std::string text = "abab WWmm gjgj abab WWmm gjgj\nabab WWmm gjgj abab WWmm gjgj\n0101";
    Frame first(32, 200, 80, 230, 0), second(2, 150, 70, 170, 1);
    ASSERT_EQ(ZNV_SetDevice(context, nullptr, 0, &first.target, 0), 0);
    ASSERT_EQ(Draw(text, -14, 5, 60), 0);
    ASSERT_EQ(ZNV_SetDevice(context, nullptr, 0, &second.target, 0), 0);
    ASSERT_EQ(Draw(text, -14, 145, 50), 0);
    const std::vector<uint8_t> drawn = second.bytes;
    ASSERT_GT(second.Ink(), 0u);

    ZNV_Context *fresh = ZNV_Initialize();
    ASSERT_NE(fresh, nullptr);
    second.Clear();
    ZNV_FontDesc font = Describe("dejavu sans", -14, FW_NORMAL);
    ZNV_TextRequest request;
    memset(&request, 0, sizeof request);
    request.text = text.c_str();
    request.length = (int32_t)text.size();
    request.textColor = 0x00C08040;
    request.bkMode = 1;
    ASSERT_EQ(ZNV_SetDevice(fresh, nullptr, 0, &second.target, 0), 0);
    ASSERT_EQ(ZNV_DrwText(&request, 145, 50, fresh, &font), 0);
    ZNV_Release(fresh);
    EXPECT_TRUE(second.bytes == drawn);
}

}  // namespace
