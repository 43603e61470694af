// ZNV_DrwText and ZNV_DrwRestrictedText, taken from the built module the
// way a host takes them: one entry point under two names, the same results
// and pixels, the request untouched and no background painted.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "support/font_desc.h"
#include "support/frame_buffer.h"
#include "znv.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// Resolves the module's functions by name into one table, then runs each case through both drawing
// entry points and compares what they leave behind. DrawOnce turns a case into a fresh frame,
// context, font and request, makes the call and copies the visible effects into an Outcome. The
// parameterised test compares the two Outcomes with each other and checks the first against the
// case. Only the function table is shared between tests, and the module has to be loaded before a
// pointer from it is called.
struct Exports {
    decltype(&ZNV_Initialize) initialize = nullptr;
    decltype(&ZNV_SetDevice) setDevice = nullptr;
    decltype(&ZNV_Release) release = nullptr;
    decltype(&ZNV_DrwText) drwText = nullptr;
    decltype(&ZNV_DrwRestrictedText) drwRestrictedText = nullptr;
    decltype(&ZNV_GetBkColor) getBkColor = nullptr;
    decltype(&ZNV_GetBkMode) getBkMode = nullptr;
    decltype(&ZNV_GetTextColor) getTextColor = nullptr;
    decltype(&ZNV_SetBkColor) setBkColor = nullptr;
    decltype(&ZNV_SetBkMode) setBkMode = nullptr;
    decltype(&ZNV_SetTextColor) setTextColor = nullptr;
    decltype(&ZNV_ExtTextOut) extTextOut = nullptr;
    void *module = nullptr;
};

// A name the module does not export comes back as null on either platform.
void *Symbol(void *module, const char *name)
{
#ifdef _WIN32
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(module), name));
#else
    return dlsym(module, name);
#endif
}

const Exports &Module()
{
    // Filled on the first call and kept for the process; the module is not unloaded here, so the
    // pointers stay valid across tests.
    static Exports e = [] {
        Exports x;
        std::string path = ZNV_MODULE_PATH;
#ifdef _WIN32
        // The build passes a host path; wine maps the root on drive Z.
        if (!path.empty() && path[0] == '/') {
            // For example "/out/a.dll" becomes "Z:\out\a.dll".
            for (char &c : path)
                if (c == '/')
                    c = '\\';
            path = "Z:" + path;
        }
        x.module = reinterpret_cast<void *>(LoadLibraryA(path.c_str()));
#else
        // RTLD_NOW makes an unresolved function fail the load here instead of at its first call.
        x.module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
        // A failed load leaves the pointers null, so the tests can stop at an assertion that
        // prints the path.
        if (!x.module)
            return x;
// The type comes from the header through the field, but nothing ties the name string to the field:
// keep the two in step by hand.
#define ZNV_TAKE(field, name) x.field = reinterpret_cast<decltype(x.field)>(Symbol(x.module, name))
        ZNV_TAKE(initialize, "ZNV_Initialize");
        ZNV_TAKE(setDevice, "ZNV_SetDevice");
        ZNV_TAKE(release, "ZNV_Release");
        ZNV_TAKE(drwText, "ZNV_DrwText");
        ZNV_TAKE(drwRestrictedText, "ZNV_DrwRestrictedText");
        ZNV_TAKE(getBkColor, "ZNV_GetBkColor");
        ZNV_TAKE(getBkMode, "ZNV_GetBkMode");
        ZNV_TAKE(getTextColor, "ZNV_GetTextColor");
        ZNV_TAKE(setBkColor, "ZNV_SetBkColor");
        ZNV_TAKE(setBkMode, "ZNV_SetBkMode");
        ZNV_TAKE(setTextColor, "ZNV_SetTextColor");
        ZNV_TAKE(extTextOut, "ZNV_ExtTextOut");
#undef ZNV_TAKE
        return x;
    }();
    return e;
}

const uint32_t BACKGROUND = 0x5A5A5A5Au;

// The request's attributes, and what the DC holds before the draw: each
// differs from the other and from a new DC's (white, opaque, black), so
// that an attribute the call drops or leaves at its default shows.
const int32_t REQUEST_BK_COLOR = 0x00FF0000, REQUEST_TEXT_COLOR = 0x000080FF;
const int32_t REQUEST_BK_MODE = ZNV_OPAQUE;
const int32_t BEFORE_BK_COLOR = 0x00336699, BEFORE_TEXT_COLOR = 0x00102030;
const int32_t BEFORE_BK_MODE = ZNV_TRANSPARENT;

// Every word of memory a row holds, the column past the width included.
struct Frame : FrameBuffer {
    // Columns 0..width take pixels, so a width of 200 needs 201 words a row; with 200, column 200
    // would fall on the next row's first word.
    Frame(int orientation, double step) : FrameBuffer(ZNV_FORMAT_32BPP, 200, 120, 201, BACKGROUND)
    {
        target.orientation = orientation;
        target.rotationStep = step;
    }
};

struct Outcome {
    // Neither 0 nor 1, the results the cases expect, so an Outcome that was never filled in cannot
    // pass.
    int32_t result = -99;
    std::vector<uint32_t> pixels;
    double angle = 0.0;
    int32_t bkColor = 0, bkMode = 0, textColor = 0;
    // Compared between the two names only, not with the face the case asked for.
    std::string faceAfter;
};

// Bits tested with &, so they can be combined. UNBOUND passes no null: it skips setDevice and
// hands over a real context.
enum Nulls { NONE = 0, NO_CONTEXT = 1, NO_FONT = 2, NO_REQUEST = 4, UNBOUND = 8 };

struct Case {
    const char *name;
    const char *text;
    int direction;
    int orientation;
    double step;
    const char *face;
    int nulls;
    // 0 where the call is accepted, even if it draws nothing; 1 where it is refused.
    int32_t expected;
};

// Everything but the module is built anew for each call, so the second name cannot inherit an
// angle, attribute or pixel from the first.
Outcome DrawOnce(decltype(&ZNV_DrwText) entry, const Case &c)
{
    const Exports &m = Module();
    Outcome o;
    Frame frame(c.orientation, c.step);
    ZNV_Context *context = m.initialize();
    if (!(c.nulls & UNBOUND))
        m.setDevice(context, nullptr, 0, &frame.target, 0);
    m.setBkColor(context, BEFORE_BK_COLOR);
    m.setBkMode(context, BEFORE_BK_MODE);
    m.setTextColor(context, BEFORE_TEXT_COLOR);
    ZNV_FontDesc font = Describe(c.face, 24, 400);
    std::string text = c.text;
    ZNV_TextRequest request;
    // Clears the fields not set below too, because the whole struct is compared bytewise after the
    // call.
    memset(&request, 0, sizeof request);
    request.text = text.c_str();
    request.length = (int32_t)text.size();
    request.bkColor = REQUEST_BK_COLOR;
    request.bkMode = REQUEST_BK_MODE;
    request.textColor = REQUEST_TEXT_COLOR;
    request.direction = c.direction;
    // This copies the text pointer, not the characters, so a write into the string needs its own
    // check below.
    ZNV_TextRequest before = request;

    // (100, 60) is the middle of the 200 by 120 frame, leaving room for ink whichever way the text
    // turns.
    o.result = entry((c.nulls & NO_REQUEST) ? nullptr : &request, 100, 60, (c.nulls & NO_CONTEXT) ? nullptr : context,
                     (c.nulls & NO_FONT) ? nullptr : &font);

    EXPECT_EQ(memcmp(&before, &request, sizeof request), 0) << "request written";
    EXPECT_EQ(text, c.text) << "text written";
    o.pixels = frame.words;
    o.angle = frame.target.angle;
    // The real context is read even if the call was given null, and before release ends its life.
    o.bkColor = m.getBkColor(context);
    o.bkMode = m.getBkMode(context);
    o.textColor = m.getTextColor(context);
    o.faceAfter = font.faceName;
    m.release(context);
    return o;
}

class OneCallDrawing : public ::testing::TestWithParam<Case> {};

TEST(OneCallExports, TwoNamesOneEntryPoint)
{
    const Exports &m = Module();
    ASSERT_NE(m.module, nullptr) << ZNV_MODULE_PATH;
    ASSERT_NE(m.drwText, nullptr);
    ASSERT_NE(m.drwRestrictedText, nullptr);
    // Equal addresses show a true alias; two separate functions that behave alike would still pass
    // the parameterised test.
    EXPECT_EQ(reinterpret_cast<void *>(m.drwText), reinterpret_cast<void *>(m.drwRestrictedText));
}

TEST_P(OneCallDrawing, SameResultsAndPixelsUnderBothNames)
{
    const Case c = GetParam();
    const Exports &m = Module();
    ASSERT_NE(m.module, nullptr) << ZNV_MODULE_PATH;
    ASSERT_NE(m.drwRestrictedText, nullptr);
    Outcome a = DrawOnce(m.drwText, c), b = DrawOnce(m.drwRestrictedText, c);

    EXPECT_EQ(a.result, c.expected);
    EXPECT_EQ(b.result, a.result);
    EXPECT_TRUE(a.pixels == b.pixels);
    EXPECT_EQ(a.angle, b.angle);
    EXPECT_EQ(a.faceAfter, b.faceAfter);
    EXPECT_EQ(a.bkColor, b.bkColor);
    EXPECT_EQ(a.bkMode, b.bkMode);
    EXPECT_EQ(a.textColor, b.textColor);

    int ink = 0;
    for (uint32_t w : a.pixels) {
        // Only text pixels: the opaque background color is never painted.
        EXPECT_TRUE(w == BACKGROUND || w == (uint32_t)REQUEST_TEXT_COLOR) << std::hex << w;
        ink += w == (uint32_t)REQUEST_TEXT_COLOR;
    }
    // An accepted call may still draw nothing: emptyText has no first character and badOrientation
    // uses 4, so both must leave zero ink.
    const bool draws = c.expected == 0 && c.orientation >= 0 && c.orientation <= 3 && c.text[0];
    if (draws)
        EXPECT_GT(ink, 20);
    else
        EXPECT_EQ(ink, 0);
    if (c.expected == 0) {
        // The request's attributes stay set on the DC, drawn or not.
        EXPECT_EQ(a.bkColor, REQUEST_BK_COLOR);
        EXPECT_EQ(a.bkMode, REQUEST_BK_MODE);
        EXPECT_EQ(a.textColor, REQUEST_TEXT_COLOR);
    } else if (!(c.nulls & UNBOUND)) {
        // A refused call sets none of them.
        EXPECT_EQ(a.bkColor, BEFORE_BK_COLOR);
        EXPECT_EQ(a.bkMode, BEFORE_BK_MODE);
        EXPECT_EQ(a.textColor, BEFORE_TEXT_COLOR);
    }
    // The angle must move even when no ink lands, as in emptyText and badOrientation, which both
    // step by 0.1.
    if (c.step != 0.0 && c.expected == 0) {
        EXPECT_NE(a.angle, 0.0);
    }
    // These cases have a step of 0.1, so an angle still at zero shows that no draw ran; with a
    // step of 0 the check would prove nothing.
    if (c.nulls & (NO_CONTEXT | NO_FONT | NO_REQUEST)) {
        EXPECT_EQ(a.angle, 0.0) << "the draw ran";
    }
}

// The last argument names each instance after its case, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, OneCallDrawing,
                         ::testing::Values(Case{"plain", "Draw me", 0, 0, 0.0, "DejaVu Sans", NONE, 0},
                                           Case{"lines", "two\r\nlines", 0, 2, 0.0, "dejavu-serif bold", NONE, 0},
                                           Case{"reversed", "abc", 1, 1, 0.0, "Liberation Sans", NONE, 0},
                                           Case{"vertical", "ab", 3, 3, 0.25, "DejaVu Sans Mono", NONE, 0},
                                           Case{"stepped", "turn", 0, 0, 0.3, "DejaVu Sans", NONE, 0},
                                           Case{"emptyText", "", 0, 0, 0.1, "DejaVu Sans", NONE, 0},
                                           Case{"badOrientation", "none", 0, 4, 0.1, "DejaVu Sans", NONE, 0},
                                           Case{"noContext", "x", 0, 0, 0.1, "DejaVu Sans", NO_CONTEXT, 1},
                                           Case{"noFont", "x", 0, 0, 0.1, "DejaVu Sans", NO_FONT, 1},
                                           Case{"noRequest", "x", 0, 0, 0.1, "DejaVu Sans", NO_REQUEST, 1},
                                           Case{"unbound", "x", 0, 0, 0.1, "DejaVu Sans", UNBOUND, 1}),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

}  // namespace
