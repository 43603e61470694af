// ZNV_EnumFonts against the platform's own EnumFontsA on the same DC, and
// its callbacks fed with fixture records.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fonts/font_enum_p.h"
#include "support/catalog_fixture.h"

namespace {

// Checks that ZNV_EnumFonts hands a host callback the same TrueType fonts, in the same order and
// with the same field values, as EnumFontsA reports on the same DC. Enumerate runs the library and
// gathers the callback's descriptions through gSeen, PlatformFonts asks the platform directly, and
// ExpectSameFonts converts the platform's records and compares the two lists byte for byte. gSeen
// points at a result only while one enumeration runs, so two enumerations must not overlap. The
// last two tests call the library's enumeration callbacks directly, with font types chosen by the
// test.
struct Seen {
    std::vector<ZNV_FontDesc> fonts;
    std::vector<LPARAM> userValues;
    int result = 1;  // what the host callback answers
};

// The callback reaches its result through this pointer because its user value is itself under test
// and cannot carry an address.
Seen *gSeen = nullptr;

// Needs gSeen set. It stores a copy of the description, so the tests do not rely on the pointer
// once the callback has returned.
int CALLBACK Record(ZNV_FontDesc *font, LPARAM userValue)
{
    gSeen->fonts.push_back(*font);
    gSeen->userValues.push_back(userValue);
    return gSeen->result;
}

// Runs one enumeration with Record as the host callback. `answer` is what Record returns each
// time, while `expected` is the code ZNV_EnumFonts itself must return; a wrong code fails the test
// but the gathered fonts still come back.
Seen Enumerate(ZNV_Context *context, const char *face, LPARAM userValue, int answer = 1, int32_t expected = 0)
{
    Seen seen;
    seen.result = answer;
    gSeen = &seen;
    EXPECT_EQ(ZNV_EnumFonts(context, face, Record, userValue), expected);
    gSeen = nullptr;
    return seen;
}

// The platform's view: the TrueType fonts EnumFontsA reports on `dc`, for
// one face or, with null, for every TrueType face it names.
struct Oracle {
    HDC dc;
    std::vector<LOGFONTA> fonts;
};

// The type must equal TRUETYPE_FONTTYPE exactly. Returning 1 for skipped fonts too keeps
// EnumFontsA going to the end of its list.
int CALLBACK OracleFont(const LOGFONTA *font, const TEXTMETRICA *, DWORD type, LPARAM param)
{
    if (type == TRUETYPE_FONTTYPE)
        reinterpret_cast<Oracle *>(param)->fonts.push_back(*font);
    return 1;
}

// Starts a nested enumeration for each TrueType face and passes the same oracle on, so the fonts
// of all faces land in one list, grouped by face in the platform's order.
int CALLBACK OracleFace(const LOGFONTA *font, const TEXTMETRICA *, DWORD type, LPARAM param)
{
    Oracle *oracle = reinterpret_cast<Oracle *>(param);
    if (type == TRUETYPE_FONTTYPE)
        EnumFontsA(oracle->dc, font->lfFaceName, OracleFont, param);
    return 1;
}

// With a null face EnumFontsA reports faces rather than the fonts of one face, so that case needs
// the callback that goes one level deeper.
std::vector<LOGFONTA> PlatformFonts(HDC dc, const char *face)
{
    Oracle oracle{dc, {}};
    EnumFontsA(dc, face, face ? OracleFont : OracleFace, reinterpret_cast<LPARAM>(&oracle));
    return oracle.fonts;
}

// Every field the description carries, from the platform's record; the
// reserved words and the bytes after the name are cleared.
ZNV_FontDesc Expected(const LOGFONTA &font)
{
    ZNV_FontDesc description;
    memset(&description, 0, sizeof description);
    description.height = font.lfHeight;
    description.width = font.lfWidth;
    description.weight = font.lfWeight;
    description.escapement = font.lfEscapement;
    description.orientation = font.lfOrientation;
    description.italic = font.lfItalic;
    description.underline = font.lfUnderline;
    description.strikeOut = font.lfStrikeOut;
    // At most LF_FACESIZE - 1 characters are copied, so a cleared byte is left as the NUL even if
    // the record's name fills its field.
    memcpy(description.faceName, font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE - 1));
    return description;
}

// Compares by position, so a different order fails as much as a different font does.
void ExpectSameFonts(const Seen &seen, const std::vector<LOGFONTA> &platform)
{
    // A size mismatch leaves only this helper, before the loop could index past the shorter list;
    // the calling test goes on.
    ASSERT_EQ(seen.fonts.size(), platform.size());
    for (size_t i = 0; i < platform.size(); ++i) {
        ZNV_FontDesc expected = Expected(platform[i]);
        EXPECT_EQ(memcmp(&seen.fonts[i], &expected, sizeof expected), 0)
            << i << ": " << seen.fonts[i].faceName << " vs " << platform[i].lfFaceName;
    }
}

const LPARAM kUserValue = LPARAM(0x7BCD1234);

TEST(FontEnumeration, OneFaceReportsWhatThePlatformReports)
{
    FrameContext frame;
    for (const char *face : {"DejaVu Sans", "Liberation Serif", "DejaVu Sans Mono"}) {
        SCOPED_TRACE(face);
        std::vector<LOGFONTA> platform = PlatformFonts(frame.context->memDC, face);
        // Two empty lists would compare equal, so the platform must first be seen to have the
        // face.
        ASSERT_FALSE(platform.empty());
        Seen seen = Enumerate(frame.context, face, kUserValue);
        ExpectSameFonts(seen, platform);
        for (const ZNV_FontDesc &font : seen.fonts)
            EXPECT_STREQ(font.faceName, face);
        EXPECT_EQ(seen.userValues, std::vector<LPARAM>(seen.fonts.size(), kUserValue));
    }
}

TEST(FontEnumeration, AllFacesReportsEveryTrueTypeFace)
{
    FrameContext frame;
    std::vector<LOGFONTA> platform = PlatformFonts(frame.context->memDC, nullptr);
    Seen seen = Enumerate(frame.context, nullptr, LPARAM(-2));
    ExpectSameFonts(seen, platform);
    EXPECT_EQ(seen.userValues, std::vector<LPARAM>(seen.fonts.size(), LPARAM(-2)));

    // A face with several styles is reported once per style; the set folds these together, so the
    // count below is 1 if the face was reported at all.
    std::set<std::string> faces;
    for (const ZNV_FontDesc &font : seen.fonts)
        faces.insert(font.faceName);
    for (const char *face :
         {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif", "Liberation Sans", "Liberation Serif", "Liberation Mono"})
        EXPECT_EQ(faces.count(face), 1u) << face;
}

// The host callback's answer does not end the enumeration: answering 0 must give as many fonts as
// answering 1. The check for more than one font matters, because with a single font stopping early
// would look the same.
TEST(FontEnumeration, DeviceTargetRouteAndACallbackAnsweringZero)
{
    HDC host = CreateCompatibleDC(nullptr);
    ZNV_DeviceTarget device{};
    device.hdc = host;
    ZNV_Context *context = ZNV_Initialize();
    ASSERT_EQ(ZNV_SetDevice(context, &device, 0, nullptr, 0), 0);
    Seen keepGoing = Enumerate(context, nullptr, 0, 1);
    Seen stop = Enumerate(context, nullptr, 0, 0);
    ExpectSameFonts(stop, PlatformFonts(host, nullptr));
    EXPECT_EQ(stop.fonts.size(), keepGoing.fonts.size());
    EXPECT_GT(stop.fonts.size(), 1u);
    ZNV_Release(context);
    DeleteDC(host);
}

// Separates two outcomes that both report no font: a null context returns -1, while an unknown
// face, a context without a device or a device without a DC returns 0.
TEST(FontEnumeration, NothingToReport)
{
    FrameContext frame;
    EXPECT_TRUE(Enumerate(frame.context, "No Such Face Anywhere", kUserValue).fonts.empty());
    EXPECT_TRUE(Enumerate(nullptr, nullptr, kUserValue, 1, -1).fonts.empty());
    EXPECT_TRUE(Enumerate(nullptr, "DejaVu Sans", kUserValue, 1, -1).fonts.empty());

    ZNV_Context *unbound = ZNV_Initialize();
    EXPECT_TRUE(Enumerate(unbound, nullptr, kUserValue).fonts.empty());
    EXPECT_TRUE(Enumerate(unbound, "DejaVu Sans", kUserValue).fonts.empty());
    ZNV_DeviceTarget noDC{};
    ZNV_SetDevice(unbound, &noDC, 0, nullptr, 0);
    EXPECT_TRUE(Enumerate(unbound, nullptr, kUserValue).fonts.empty());
    ZNV_Release(unbound);

    // A null callback is never called.
    EXPECT_EQ(ZNV_EnumFonts(frame.context, nullptr, nullptr, 0), 0);
    EXPECT_EQ(ZNV_EnumFonts(frame.context, "DejaVu Sans", nullptr, 0), 0);
}

// Records the platform could not supply: non-TrueType types, full fields
// and style bytes above 127.
TEST(FontEnumeration, FontCallbackReportsExactlyTrueType)
{
    LOGFONTA font;
    memset(&font, 0, sizeof font);
    font.lfHeight = -13;
    font.lfWidth = 6;
    font.lfWeight = 700;
    font.lfEscapement = 900;
    font.lfOrientation = -900;
    font.lfItalic = 255;
    font.lfUnderline = 1;
    font.lfStrikeOut = 200;
    memset(font.lfFaceName, 'F', LF_FACESIZE);  // no NUL

    // `reports` is the total from both callbacks called below, not from each of them.
    struct Case {
        DWORD type;
        size_t reports;
    };
    // The mixed types contain the TrueType bit, so a test of that bit alone would wrongly let them
    // through.
    const Case kCases[] = {
        {TRUETYPE_FONTTYPE, 1},
        {RASTER_FONTTYPE, 0},
        {DEVICE_FONTTYPE, 0},
        {0, 0},
        {TRUETYPE_FONTTYPE | RASTER_FONTTYPE, 0},
        {TRUETYPE_FONTTYPE | DEVICE_FONTTYPE, 0},
        {TRUETYPE_FONTTYPE | 0x10000, 0},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.type);
        Seen seen;
        gSeen = &seen;
        FontEnumRecord record{nullptr, Record, kUserValue, 0};
        EXPECT_EQ(EnumFontCallback(&font, nullptr, c.type, reinterpret_cast<LPARAM>(&record)), 1);
        // The record's DC is null, so even for the TrueType case the face callback must add
        // nothing, and the total stays at the font callback's one report.
        EXPECT_EQ(EnumFaceCallback(&font, nullptr, c.type, reinterpret_cast<LPARAM>(&record)), 1);
        gSeen = nullptr;
        ASSERT_EQ(seen.fonts.size(), c.reports);
        if (c.reports) {
            const ZNV_FontDesc &d = seen.fonts[0];
            EXPECT_EQ(d.height, -13);
            EXPECT_EQ(d.width, 6);
            EXPECT_EQ(d.weight, 700);
            EXPECT_EQ(d.escapement, 900);
            EXPECT_EQ(d.orientation, -900);
            // Style bytes pass through unchanged: 255 must not become -1, nor be reduced to 1.
            EXPECT_EQ(d.italic, 255);
            EXPECT_EQ(d.underline, 1);
            EXPECT_EQ(d.strikeOut, 200);
            EXPECT_EQ(d.reserved[0], 0u);
            EXPECT_EQ(d.reserved[1], 0u);
            EXPECT_EQ(std::string(d.faceName), std::string(LF_FACESIZE - 1, 'F'));
            EXPECT_EQ(seen.userValues[0], kUserValue);
        }
    }
}

TEST(FontEnumeration, FaceCallbackEnumeratesOnlyTrueTypeFaces)
{
    FrameContext frame;
    LOGFONTA font;
    memset(&font, 0, sizeof font);
    strcpy(font.lfFaceName, "Liberation Sans");
    // The platform's own count is the yardstick. It must be above zero, or the TrueType case could
    // not be told from the rejected ones.
    const size_t count = PlatformFonts(frame.context->memDC, "Liberation Sans").size();
    ASSERT_GT(count, 0u);
    for (DWORD type : {DWORD(TRUETYPE_FONTTYPE), DWORD(RASTER_FONTTYPE), DWORD(TRUETYPE_FONTTYPE | DEVICE_FONTTYPE)}) {
        SCOPED_TRACE(type);
        Seen seen;
        gSeen = &seen;
        FontEnumRecord record{frame.context->memDC, Record, kUserValue, 0};
        EXPECT_EQ(EnumFaceCallback(&font, nullptr, type, reinterpret_cast<LPARAM>(&record)), 1);
        gSeen = nullptr;
        EXPECT_EQ(seen.fonts.size(), type == TRUETYPE_FONTTYPE ? count : 0u);
    }
}

}  // namespace
