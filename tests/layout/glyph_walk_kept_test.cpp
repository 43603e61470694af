// A context that draws a key again (the realised font, the matrix, the code
// page, the version's sense of a vertical step, the glyph cache's state and
// the target's orientation, format and stride) keeps that draw's glyphs
// and their offsets for the next. Whatever changes between two draws, each
// draw must leave what the same context leaves with its kept glyphs set
// aside: memory byte for byte (guard rows and row slack included), the
// glyph record, the last error and the result.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include <znvgdi_testing.h>

#include "context/context.h"
#include "layout/glyph_memo.h"
#include "support/font_desc.h"

namespace {

const double PI = 3.14159265358979323846;
const uint8_t BACKGROUND = 0xA5;
const int GUARD_ROWS = 6;
const DWORD UNTOUCHED = 0x2BAD;  // the last error before each draw

// What a draw reads: the target's fields, the font, the colour and the text.
struct Scene {
    int32_t format = 32;
    int32_t width = 200, height = 110;
    int32_t slack = 0;  // units a row beyond the row's own
    bool backwards = false;
    int32_t orientation = 0;
    double angle = 0.0;
    int memory = 0;  // which of two blocks the pixels are in
    int32_t px = -16;
    int32_t weight = FW_NORMAL;
    COLORREF color = 0x00C08040;  // three different bytes: part-pixels show
    std::string text = "Wg ;a\x82\xA0\xE9 Wg 01\nWg a;\xC3\xA9";
};

int32_t RowUnits(const Scene &s)
{
    const int32_t own = s.format == 1 ? s.width / 8 + 1 : s.format == 4 ? 3 * s.width + 3 : s.width + 1;
    return own + s.slack;
}

struct Drawn {
    int32_t result;
    DWORD lastError;
    GLYPHMETRICS record;
    std::vector<uint8_t> bytes;
};

class KeptGlyphs : public ::testing::Test {
protected:
    ZNV_Context *context = ZNV_Initialize();
    ZNV_BitmapTarget target;
    std::vector<uint8_t> memory[2];
    bool bound = false;

    void SetUp() override
    {
        ASSERT_NE(context, nullptr);
        memset(&target, 0, sizeof target);
        for (auto &m : memory)
            m.assign(4 * 700 * (200 + 2 * GUARD_ROWS), BACKGROUND);
    }
    void TearDown() override
    {
        ZNV_Release(context);
        znvgdi_SetAnsiCodePage(1252);
        znvgdi_ClearVersionOverride();
    }

    // The target record as the scene has it, over cleared memory; bound
    // once: later scenes change the record in place, as a host may.
    void Apply(const Scene &s)
    {
        const int32_t units = RowUnits(s);
        const int64_t unit = s.format == 16 || s.format == 32 ? 4 : 1;
        const int64_t rowBytes = unit * units;
        const int64_t rows = s.height + 2 * GUARD_ROWS;
        std::vector<uint8_t> &m = memory[s.memory];
        std::fill(m.begin(), m.end(), BACKGROUND);
        ASSERT_LE(rowBytes * rows, (int64_t)m.size());
        target.format = s.format;
        target.width = s.width;
        target.height = s.height;
        target.stride = s.backwards ? -units : units;
        target.orientation = s.orientation;
        target.angle = s.angle;
        target.pixels = m.data() + (s.backwards ? rows - 1 - GUARD_ROWS : GUARD_ROWS) * rowBytes;
        if (!bound) {
            ASSERT_EQ(ZNV_SetDevice(context, nullptr, 0, &target, 0), 0);
            bound = true;
        }
    }

    Drawn DrawScene(const Scene &s)
    {
        Drawn d;
        Apply(s);
        ZNV_FontDesc font = Describe("dejavu sans", s.px, s.weight);
        ZNV_TextRequest request;
        memset(&request, 0, sizeof request);
        request.text = s.text.c_str();
        request.length = (int32_t)s.text.size();
        request.textColor = s.color;
        request.bkMode = 1;
        const int32_t x = s.orientation & 1 ? s.width - 8 : 8;
        SetLastError(UNTOUCHED);
        d.result = ZNV_DrwText(&request, x, s.height / 2, context, &font);
        d.lastError = GetLastError();
        d.record = *context->glyphMetrics;
        d.bytes = memory[s.memory];
        return d;
    }

    // The same draw with the context's kept glyphs set aside: a key's first
    // draw keeps none, so the draw is made as though none were ever kept.
    Drawn DrawUnkept(const Scene &s)
    {
        struct ::KeptGlyphs *kept = context->keptGlyphs;
        if (!kept)
            return DrawScene(s);
        const struct ::KeptGlyphs saved = *kept;
        memset(kept, 0, sizeof saved);
        Drawn d = DrawScene(s);
        for (int i = 0; i < KEPT_GLYPH_SETS; ++i) {
            EXPECT_EQ(kept->sets[i], nullptr);
        }
        *kept = saved;
        return d;
    }

    uint64_t Clock() const { return context->keptGlyphs ? context->keptGlyphs->clock : 0; }

    // Draws the scene three times (the key seen, its set made, its set
    // drawn from), each against the draw without kept glyphs.
    void DrawAndCompare(const Scene &s, const char *what)
    {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(what) + ", round " + std::to_string(round));
            const uint64_t clock = Clock();
            const Drawn kept = DrawScene(s);
            if (round == 2) {
                EXPECT_GT(Clock(), clock) << "the third draw is drawn from a kept set";
            }
            const Drawn unkept = DrawUnkept(s);
            EXPECT_EQ(kept.result, unkept.result);
            EXPECT_EQ(kept.lastError, unkept.lastError);
            EXPECT_EQ(memcmp(&kept.record, &unkept.record, sizeof kept.record), 0);
            ASSERT_TRUE(kept.bytes == unkept.bytes);
        }
    }
};

struct Change {
    const char *name;
    std::function<void(Scene &)> before;  // the scene both draws start from
    std::function<void(Scene &)> after;   // what changes between them
    std::function<void(ZNV_Context *)> also;
};

void Same(Scene &) {}
void Bold24(Scene &s)
{
    s.px = -24;
    s.weight = FW_BOLD;
}
void Nothing(ZNV_Context *) {}

TEST_F(KeptGlyphs, EveryChangeBetweenDrawsDrawsAsWithoutKeptGlyphs)
{
    const std::vector<Change> changes = {
        {"a larger font", Same, [](Scene &s) { s.px = -21; }, Nothing},
        {"a bold font", Same, [](Scene &s) { s.weight = FW_BOLD; }, Nothing},
        {"the font made again", Same, Same,
         [](ZNV_Context *c) {
             ZNV_FontDesc other = Describe("dejavu serif", -12, FW_NORMAL);
             ZNV_CreateFont(c, &other);
         }},
        {"turned by 30 degrees", Same, [](Scene &s) { s.angle = PI / 6; }, Nothing},
        {"turned from 30 to 90 degrees", [](Scene &s) { s.angle = PI / 6; }, [](Scene &s) { s.angle = PI / 2; },
         Nothing},
        {"mirrored", Same, [](Scene &s) { s.orientation = 1; }, Nothing},
        {"mirrored, in 24 px bold (stores of several pixels)", Bold24, [](Scene &s) { s.orientation = 1; }, Nothing},
        {"turned by 90 degrees, in 24 px bold", Bold24, [](Scene &s) { s.angle = PI / 2; }, Nothing},
        {"flipped", Same, [](Scene &s) { s.orientation = 2; }, Nothing},
        {"flipped and mirrored", Same, [](Scene &s) { s.orientation = 3; }, Nothing},
        {"16-bit words", Same, [](Scene &s) { s.format = 16; }, Nothing},
        {"8-bit pixels", Same, [](Scene &s) { s.format = 2; }, Nothing},
        {"24-bit pixels", Same, [](Scene &s) { s.format = 4; }, Nothing},
        {"1-bit pixels", Same, [](Scene &s) { s.format = 1; }, Nothing},
        {"24 to 8-bit pixels, the same stride", [](Scene &s) { s.format = 4; },
         [](Scene &s) {
             s.slack = RowUnits(s);
             s.format = 2;
             s.slack -= RowUnits(s);
         },
         Nothing},
        {"a wider stride", Same, [](Scene &s) { s.slack = 37; }, Nothing},
        {"rows running backwards", Same, [](Scene &s) { s.backwards = true; }, Nothing},
        {"other memory", Same, [](Scene &s) { s.memory = 1; }, Nothing},
        {"the target bound again", Same, Same, [](ZNV_Context *c) { ZNV_SetDevice(c, nullptr, 0, c->bitmap, 0); }},
        {"a narrower target", Same, [](Scene &s) { s.width = 70; }, Nothing},
        {"a lower target", Same, [](Scene &s) { s.height = 58; }, Nothing},
        {"another colour", Same, [](Scene &s) { s.color = 0x00102030; }, Nothing},
        {"the glyph cache emptied", Same, Same, [](ZNV_Context *) { znvgdi_DropFontCaches(); }},
        {"code page 932", Same, Same, [](ZNV_Context *) { znvgdi_SetAnsiCodePage(932); }},
        {"code page UTF-8", Same, Same, [](ZNV_Context *) { znvgdi_SetAnsiCodePage(65001); }},
        {"the 9x family, turned", [](Scene &s) { s.angle = 0.6; }, Same,
         [](ZNV_Context *) { znvgdi_SetVersionOverride(0x80000A04u); }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        ZNV_Release(context);
        context = ZNV_Initialize();
        ASSERT_NE(context, nullptr);
        bound = false;
        znvgdi_SetAnsiCodePage(1252);
        znvgdi_ClearVersionOverride();
        Scene first;
        change.before(first);
        Scene second = first;
        change.after(second);
        DrawAndCompare(first, "before");
        if (HasFatalFailure())
            return;
        change.also(context);
        DrawAndCompare(second, "after");
        if (HasFatalFailure())
            return;
        DrawAndCompare(first, "back");
        if (HasFatalFailure())
            return;
    }
}

// More keys in turn than the context keeps sets for: each set replaced
// draws as new, and a key whose set was replaced draws as before.
TEST_F(KeptGlyphs, KeysBeyondTheSetsDrawAsWithoutKeptGlyphs)
{
    for (int pass = 0; pass < 3; ++pass) {
        for (int k = 0; k < KEPT_GLYPH_SETS + 2; ++k) {
            SCOPED_TRACE("pass " + std::to_string(pass) + ", key " + std::to_string(k));
            Scene s;
            s.angle = 0.1 * k;
            for (int draw = 0; draw < 2; ++draw) {
                const Drawn kept = DrawScene(s);
                const Drawn unkept = DrawUnkept(s);
                EXPECT_EQ(memcmp(&kept.record, &unkept.record, sizeof kept.record), 0);
                ASSERT_TRUE(kept.bytes == unkept.bytes);
            }
        }
    }
    ASSERT_NE(context->keptGlyphs, nullptr);
    int made = 0;
    for (int i = 0; i < KEPT_GLYPH_SETS; ++i)
        made += context->keptGlyphs->sets[i] != nullptr;
    EXPECT_EQ(made, KEPT_GLYPH_SETS);
}

}  // namespace
