// A host over znv's exports only: draws a fixed table of scenes and prints
// one line a scene with the results, the target's angle afterwards and a
// checksum of the target's pixel memory. Built for Linux and for Windows;
// compare-scenes.sh runs both and compares the lines.
//
//   znv_scenes            all scenes
//   znv_scenes NAME       one scene, with its pixels drawn as text art
//   znv_scenes --cjk CP [NAME]
//                         the scenes of East Asian and Latin faces with text
//                         in code page CP (932, 936 or 1251), for a process
//                         whose ANSI code page that is
//   znv_scenes --utf8 [NAME]
//                         the scenes of UTF-8 text, with its measurements
//                         and character widths, for a process whose ANSI
//                         code page is UTF-8 (65001): refused in any other
#include <znv.h>
// Device contexts and DIB sections of the host's own.
#ifdef _WIN32
#include <windows.h>
#else
#include <znvgdi.h>
#endif

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

const double PI = 3.14159265359;  // the library's own PI: exact right angles

enum TargetKind { FRAME, DEVICE, UNBOUND };
enum Call { DRW_TEXT, EXT_TEXT_OUT };

struct Scene {
    std::string name;
    TargetKind kind;
    Call call;
    const char *face;
    int32_t height;
    int32_t weight;
    int32_t escapement;
    const char *text;
    int32_t direction;
    int32_t orientation;
    int32_t format;
    double angle;
    double step;
    int32_t x, y;
    int32_t width, rows;   // the target's width and height fields
    int draws;             // calls in a row on the same target
    bool measure = false;  // also the text's extent and a few widths
};

const char *const FACES[] = {"DejaVu Sans",
                             "dejavu-serif bold",
                             "Liberation Mono",
                             "liberation_sans italic",
                             "DejaVu Sans Condensed Bold Oblique",
                             "DejaVu Sans Mono"};
const int32_t HEIGHTS[] = {16, -12, 24, -40, 31};
const char *const TEXTS[] = {"Hello, World",   "Line one\r\nLine two\nthree", "AVAWAY 0123", "x",
                             "tab\tand ~^{}|", "CR\rLF\nLFCR\n\rend"};
const int32_t FORMATS[] = {32, 16, 4, 2, 1};
const double ANGLES[] = {0.0, PI / 6, 0.5, PI / 2, PI, -0.3, 3 * PI / 2, 2.0};
const double STEPS[] = {0.0, 0.0, 0.1, -0.2, PI / 2};

std::vector<Scene> MakeScenes()
{
    std::vector<Scene> scenes;
    // A deterministic mix: co-prime strides through each list, so that the
    // table covers every value of every list in many combinations.
    for (int i = 0; i < 240; ++i) {
        Scene s;
        s.name = "mix" + std::to_string(i);
        s.kind = i % 7 == 3 ? DEVICE : FRAME;
        s.call = i % 5 == 4 ? EXT_TEXT_OUT : DRW_TEXT;
        s.face = FACES[i % 6];
        s.height = HEIGHTS[(i / 2) % 5];
        s.weight = (i % 11 == 0) ? 700 : 400;
        s.escapement = 0;
        s.text = TEXTS[(i / 3) % 6];
        s.direction = (i / 5) % 4;
        s.orientation = (i / 4) % 4;
        s.format = FORMATS[(i / 7) % 5];
        s.angle = ANGLES[(i / 11) % 8];
        s.step = STEPS[(i / 13) % 5];
        s.width = 200 + (i % 3) * 37;
        s.rows = 160 + (i % 4) * 23;
        // Start points: the middle, and near the edges the way the text
        // runs under its angle and orientation: the first glyph cut by the
        // leading edge, the first line's tops cut by the row clip, the text
        // running off the far side, later lines falling off the far end,
        // and the corner itself.
        const double a = s.angle + s.step;
        const double mirror = (s.orientation & 1) ? -1.0 : 1.0;
        const double flip = (s.orientation & 2) ? -1.0 : 1.0;
        const double runX = cos(a) * mirror;                                // along a line
        const double upY = -cos(a) * flip;                                  // towards a glyph's top
        const double linesY = cos(a) * flip * (s.height < 0 ? -1.0 : 1.0);  // line to line
        auto fx = [&](int d) { return runX >= 0 ? d : s.width - d; };
        auto fyUp = [&](int d) { return upY <= 0 ? d : s.rows - d; };
        auto fyLines = [&](int d) { return linesY >= 0 ? d : s.rows - d; };
        switch ((i / 17) % 6) {
        case 0:
            s.x = s.width / 2;
            s.y = s.rows / 2;
            break;
        case 1:
            s.x = fx(-6);
            s.y = s.rows / 2;
            break;
        case 2:
            s.x = fx(10);
            s.y = fyUp(6);
            break;
        case 3:
            s.x = fx(s.width - 30);
            s.y = s.rows / 2;
            break;
        case 4:
            s.x = fx(10);
            s.y = fyLines(s.rows - 12);
            break;
        default:
            s.x = 0;
            s.y = 0;
            break;
        }
        s.draws = (i % 9 == 0) ? 3 : 1;
        scenes.push_back(s);
    }
    // Cases worth naming on their own.
    auto add = [&](const char *name, TargetKind kind, int orientation, int direction, int format, double angle,
                   double step, const char *text, int draws) {
        Scene s;
        s.name = name;
        s.kind = kind;
        s.call = DRW_TEXT;
        s.face = "DejaVu Sans";
        s.height = 20;
        s.weight = 400;
        s.escapement = 0;
        s.text = text;
        s.direction = direction;
        s.orientation = orientation;
        s.format = format;
        s.angle = angle;
        s.step = step;
        s.x = 60;
        s.y = 80;
        s.width = 200;
        s.rows = 160;
        s.draws = draws;
        scenes.push_back(s);
    };
    add("badFormat", FRAME, 0, 0, 3, 0.0, 0.1, "no pixels", 2);
    add("badOrientation", FRAME, 4, 0, 32, 0.0, 0.1, "no pixels", 2);
    add("negativeOrientation", DEVICE, -1, 0, 32, 0.0, 0.1, "none", 1);
    add("emptyText", FRAME, 0, 0, 32, 0.0, 0.25, "", 3);
    add("unbound", UNBOUND, 0, 0, 32, 0.0, 0.1, "abc", 1);
    add("turning", FRAME, 0, 0, 32, 0.0, PI / 2, "turn\nturn", 5);
    add("turningBack", DEVICE, 2, 1, 32, 0.0, -0.1, "back", 4);
    add("deviceReversedVertical", DEVICE, 3, 3, 32, 0.0, 0.0, "abc", 1);
    add("rightAngleReversed", FRAME, 1, 1, 32, PI / 2, 0.0, "right\nangle", 1);
    add("straightReversed", FRAME, 0, 3, 4, PI, 0.0, "up", 1);
    // Texts long enough that a call keeps copies of the glyphs it drew:
    // every repeat of a letter, inside the target and past its edges.
    const char *longText = "aaaa bbbb abab ijij\nlong lines, letters again and again: 0101 0101 1010 ;;;; WWWW mmmm";
    add("longFrame", FRAME, 0, 0, 32, 0.0, 0.0, longText, 1);
    add("longMirroredBits", FRAME, 1, 0, 1, 0.0, 0.0, longText, 1);
    add("longBytesReversed", FRAME, 2, 1, 4, PI / 6, 0.0, longText, 1);
    add("longVertical", FRAME, 3, 2, 2, 0.0, 0.0, longText, 1);
    add("longDevice", DEVICE, 0, 0, 32, 0.0, 0.0, longText, 1);
    add("longTurning", FRAME, 0, 0, 16, 0.0, 0.5, longText, 3);
    Scene escaped = scenes.back();
    escaped.name = "escapement";
    escaped.escapement = 450;
    escaped.direction = 0;
    escaped.text = "tilted";
    scenes.push_back(escaped);
    return scenes;
}

// Text and faces in one ANSI code page: valid pairs, trail bytes 0x40 and
// 0x7E, a lead byte before a line feed and one at the very end; faces by
// their names, loosely, by a localised name and missing. Every face draws
// the double-byte text: under 932 an ANSI-charset font (Liberation Sans,
// and the faces that the library's catalogue, which holds the names of
// the locale's language, maps to one) reads a two-byte code whose first
// byte leads nothing in code page 1252 as its second byte.
struct CodePageScenes {
    int codePage;
    const char *texts[5];
    const char *faces[8];
    int faceCount;
};

const CodePageScenes kCodePageScenes[] = {
    {932,
     {"\x93\xfa\x96\x7b\x8c\xea A1", "\x83\x40\x83\x7e\x81\x40x", "ab\x82\ncd\r\n\x82\xa0", "end\x82",
      "\xb1\xb2 \x82\xa0\x82\xa2\r\x8a\xbf"},
     // IPA Gothic, VL Gothic (loosely), Liberation Sans, IPA Gothic by its
     // English name, VL Gothic with a style word, then the localised names
     // of the fixed and proportional twins.
     {"IPA\x83S\x83V\x83"
      "b\x83N",
      "vl_\x83S\x83V\x83"
      "b\x83N",
      "Liberation Sans", "IPAGothic",
      "VL \x83S\x83V\x83"
      "b\x83N bold",
      "VL \x83S\x83V\x83"
      "b\x83N",
      "IPA P\x83S\x83V\x83"
      "b\x83N",
      "VL P\x83S\x83V\x83"
      "b\x83N"},
     8},
    {936,
     {"\xd6\xd0\xce\xc4 A1", "\x81\x40\x81\x7e\xa1\xa1x", "ab\xd6\ncd\r\n\xb0\xcd", "end\xd6",
      "\xce\xc4\xd7\xd6\n\xc6\xab"},
     {"WenQuanYi Micro Hei", "ar-pl-uming-cn", "\xce\xc4\xc8\xaa\xe6\xe4\xce\xa2\xc3\xd7\xba\xda", "Liberation Sans",
      "SimSun"},
     5},
    {1251,
     {"\xd0\xf3\xf1\xf1\xea\xe8\xe9 A1", "\xc0\xe1\xe2\r\n\xe3\xe4", "ab\x82\ncd", "end\xff", "\xa8\xb8 \x80\x81"},
     {"VL Gothic", "liberation-sans bold", "IPAGothic", "WenQuanYi Micro Hei", "No Such Face"},
     5},
};

// Vertical faces, by the names the library's catalogue holds in that
// locale: their upright glyphs come turned a quarter to the left.
struct VerticalScenes {
    int codePage;
    const char *faces[2];
};

const VerticalScenes kVerticalScenes[] = {
    {932,
     {"@IPA\x83S\x83V\x83"
      "b\x83N",
      "@VL \x83S\x83V\x83"
      "b\x83N"}},
    {936, {"@\xce\xc4\xc8\xaa\xe6\xe4\xce\xa2\xc3\xd7\xba\xda", "@AR PL UMing CN"}},
};

std::vector<Scene> MakeCodePageScenes(int codePage)
{
    std::vector<Scene> scenes;
    const CodePageScenes *set = nullptr;
    for (const CodePageScenes &c : kCodePageScenes)
        if (c.codePage == codePage)
            set = &c;
    if (!set)
        return scenes;
    const int32_t heights[] = {16, -12, -24, 20};
    const double angles[] = {0.0, PI / 2, 0.5, PI};
    const int32_t formats[] = {32, 1, 4};
    // Every direction with every orientation, for each text and face.
    for (int i = 0; i < 16 * set->faceCount; ++i) {
        Scene s;
        s.name = "cp" + std::to_string(codePage) + "_" + std::to_string(i);
        s.kind = i % 9 == 4 ? DEVICE : FRAME;
        s.call = i % 5 == 2 ? EXT_TEXT_OUT : DRW_TEXT;
        s.face = set->faces[i % set->faceCount];
        s.height = heights[(i / 5) % 4];
        s.weight = i % 7 == 0 ? 700 : 400;
        s.escapement = 0;
        s.text = set->texts[(i / 2) % 5];
        s.direction = i % 4;
        s.orientation = (i / 4) % 4;
        s.format = formats[(i / 3) % 3];
        s.angle = angles[(i / 16) % 4];
        s.step = 0.0;
        s.width = 220;
        s.rows = 180;
        s.x = 110;
        s.y = 90;
        s.draws = 1;
        scenes.push_back(s);
    }
    for (const VerticalScenes &v : kVerticalScenes) {
        if (v.codePage != codePage)
            continue;
        for (int i = 0; i < 8; ++i) {
            Scene s = scenes[size_t(i)];
            s.name = "cp" + std::to_string(codePage) + "_vertical_" + std::to_string(i);
            s.face = v.faces[i % 2];
            s.text = set->texts[i % 3 == 1 ? 4 : 0];
            s.direction = i % 4;
            s.orientation = (i + 1) % 4;
            s.angle = i < 4 ? 0.0 : PI / 2;
            s.height = i % 3 ? -24 : 16;
            scenes.push_back(s);
        }
    }
    return scenes;
}

// UTF-8 text: three scripts in one string; sequences cut short before a
// CR, an LF and the end; ill-formed stretches of each kind; characters
// beyond U+FFFF; lines of each script.
const char *const UTF8_TEXTS[] = {
    "Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 \xe6\x97\xa5\xe6\x9c\xac \xd0\xa1\xd1\x8a\xd0\xb5\xd1\x88\xd1\x8c",
    "a\xe6\x97\r\nb\xf0\x9f\x98\nc\xc3",
    "\x80\x80 x\xed\xa0\x80y \xc0\xaf\xf5\xe0\x80z\xf4\x90\x80\x80",
    "\xf0\x9f\x98\x80 \xf0\xa0\x80\x80 a\xf0\x9d\x90\x80",
    "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\n\xd1\x82\xd0\xb5\xd0\xba\xd1\x81\xd1\x82\r\xc5\xbc\xc3\xb3\xc5\x82w",
};
const char *const UTF8_FACES[] = {"VL Gothic", "IPAGothic", "Liberation Sans", "AR PL UMing CN", "@VL Gothic"};

std::vector<Scene> MakeUtf8Scenes()
{
    std::vector<Scene> scenes;
    const int32_t heights[] = {16, -12, -24, 20};
    const double angles[] = {0.0, PI / 2, 0.5, PI};
    const int32_t formats[] = {32, 1, 4};
    // Every direction with every orientation, for each text and face.
    for (int i = 0; i < 80; ++i) {
        Scene s;
        s.name = "utf8_" + std::to_string(i);
        s.kind = i % 9 == 4 ? DEVICE : FRAME;
        s.call = i % 5 == 2 ? EXT_TEXT_OUT : DRW_TEXT;
        s.face = UTF8_FACES[i % 5];
        s.height = heights[(i / 5) % 4];
        s.weight = i % 7 == 0 ? 700 : 400;
        s.escapement = 0;
        s.text = UTF8_TEXTS[(i / 2) % 5];
        s.direction = i % 4;
        s.orientation = (i / 4) % 4;
        s.format = formats[(i / 3) % 3];
        s.angle = angles[(i / 16) % 4];
        s.step = 0.0;
        s.width = 240;
        s.rows = 200;
        s.x = 120;
        s.y = 100;
        s.draws = 1;
        s.measure = true;
        scenes.push_back(s);
    }
    return scenes;
}

// Bytes of pixel memory a frame-buffer target of this format needs, and
// its stride (bytes, or 32-bit words for 16 and 32).
void FrameGeometry(const Scene &s, int32_t *stride, size_t *bytes)
{
    const int32_t columns = s.width + 1 + 8;  // 0..width, and slack
    switch (s.format) {
    case 1:
        *stride = (columns + 7) / 8;
        *bytes = (size_t)*stride * (size_t)s.rows;
        break;
    case 2:
        *stride = columns;
        *bytes = (size_t)*stride * (size_t)s.rows;
        break;
    case 4:
        *stride = columns * 3;
        *bytes = (size_t)*stride * (size_t)s.rows;
        break;
    default:
        *stride = columns;
        *bytes = (size_t)*stride * (size_t)s.rows * 4;
        break;
    }
}

uint32_t Checksum(const uint8_t *p, size_t n)
{
    uint32_t h = 2166136261u;  // FNV-1a
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 16777619u;
    return h;
}

// The angle's exact value as C99's %a writes it, without depending on the
// C runtime's printf.
std::string HexDouble(double v)
{
    uint64_t bits;
    memcpy(&bits, &v, sizeof bits);
    const bool negative = bits >> 63;
    const int exponent = (int)((bits >> 52) & 0x7FF);
    uint64_t mantissa = bits & ((1ull << 52) - 1);
    std::string out = negative ? "-" : "";
    if (exponent == 0x7FF)
        return out + (mantissa ? "nan" : "inf");
    if (exponent == 0 && mantissa == 0)
        return out + "0x0p+0";
    int e = exponent == 0 ? -1022 : exponent - 1023;
    out += exponent == 0 ? "0x0" : "0x1";
    if (mantissa) {
        char digits[14];
        snprintf(digits, sizeof digits, "%013llx", (unsigned long long)mantissa);
        std::string d = digits;
        while (!d.empty() && d.back() == '0')
            d.pop_back();
        out += "." + d;
    }
    out += "p" + std::string(e >= 0 ? "+" : "") + std::to_string(e);
    return out;
}

struct Outcome {
    std::vector<int32_t> results;
    double angle = 0.0;
    uint32_t checksum = 0;
    long ink = 0;
    std::vector<uint8_t> memory;  // for the picture
    int32_t stride = 0;
};

// A device context of the host's own: a top-down 32-bit DIB section.
struct Device {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    uint8_t *bits = nullptr;
    size_t bytes = 0;
};

bool MakeDevice(Device *d, int width, int rows)
{
    d->dc = CreateCompatibleDC(nullptr);
    if (!d->dc)
        return false;
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -rows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *memory = nullptr;
    d->bitmap = CreateDIBSection(d->dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    if (!d->bitmap || !memory)
        return false;
    d->previous = SelectObject(d->dc, d->bitmap);
    d->bits = static_cast<uint8_t *>(memory);
    d->bytes = (size_t)width * (size_t)rows * 4;
    memset(d->bits, 0x11, d->bytes);
    return true;
}

void FreeDevice(Device *d)
{
    if (d->previous)
        SelectObject(d->dc, d->previous);
    if (d->bitmap)
        DeleteObject(d->bitmap);
    if (d->dc)
        DeleteDC(d->dc);
}

Outcome Draw(const Scene &s)
{
    Outcome o;
    ZNV_Context *context = ZNV_Initialize();
    if (!context) {
        o.results.push_back(-1000);
        return o;
    }
    ZNV_BitmapTarget frame;
    memset(&frame, 0, sizeof frame);
    ZNV_DeviceTarget device;
    memset(&device, 0, sizeof device);
    Device dib;
    size_t bytes = 0;
    int32_t stride = 0;
    FrameGeometry(s, &stride, &bytes);
    std::vector<uint8_t> memory(bytes, 0x11);

    if (s.kind == FRAME) {
        frame.format = s.format;
        frame.width = s.width;
        frame.height = s.rows;
        frame.stride = stride;
        frame.angle = s.angle;
        frame.rotationStep = s.step;
        frame.orientation = s.orientation;
        frame.pixels = memory.data();
        o.results.push_back(ZNV_SetDevice(context, nullptr, 0, &frame, 0));
    } else if (s.kind == DEVICE) {
        if (!MakeDevice(&dib, s.width, s.rows)) {
            o.results.push_back(-1001);
            FreeDevice(&dib);
            ZNV_Release(context);
            return o;
        }
        device.hdc = dib.dc;
        device.angle = s.angle;
        device.rotationStep = s.step;
        device.orientation = s.orientation;
        o.results.push_back(ZNV_SetDevice(context, &device, 0, nullptr, 0));
    }

    ZNV_FontDesc font;
    memset(&font, 0, sizeof font);
    font.height = s.height;
    font.weight = s.weight;
    font.escapement = s.escapement;
    font.orientation = s.escapement;
    strncpy(font.faceName, s.face, sizeof font.faceName - 1);
    ZNV_TextRequest request;
    memset(&request, 0, sizeof request);
    request.text = s.text;
    request.length = (int32_t)strlen(s.text);
    request.bkColor = 0x00FFFFFF;
    request.bkMode = OPAQUE;
    request.textColor = 0x00336699;
    request.direction = s.direction;

    if (s.call == EXT_TEXT_OUT) {
        o.results.push_back(ZNV_CreateFont(context, &font));
        o.results.push_back(ZNV_SetTextColor(context, 0x00996633));
    }
    for (int k = 0; k < s.draws; ++k) {
        int32_t r = s.call == DRW_TEXT ? ZNV_DrwText(&request, s.x, s.y, context, &font)
                                       : ZNV_ExtTextOut(context, s.x, s.y, &request, &font);
        o.results.push_back(r);
    }
    o.results.push_back(ZNV_GetTextColor(context));
    o.results.push_back(ZNV_GetBkColor(context));
    o.results.push_back(ZNV_GetBkMode(context));
    if (s.measure) {
        SIZE extent = {-1, -1};
        o.results.push_back(ZNV_GetTextExtent(context, s.text, &extent));
        o.results.push_back(extent.cx);
        o.results.push_back(extent.cy);
        // Scalar values of many scripts, U+FFFD, beyond U+FFFF, and codes
        // that are none (a surrogate, beyond U+10FFFF).
        for (uint32_t code : {0x41u, 0x17Cu, 0x44Au, 0x65E5u, 0xFFFDu, 0x1F600u, 0x20000u, 0xD83Du, 0x110000u}) {
            int32_t width = -1;
            o.results.push_back(ZNV_GetCharWidth(context, code, &width));
            o.results.push_back(width);
        }
    }

    const uint8_t *pixels = memory.data();
    size_t size = bytes;
    if (s.kind == DEVICE) {
        pixels = dib.bits;
        size = dib.bytes;
        o.stride = s.width * 4;
        o.angle = device.angle;
    } else {
        o.stride = s.format == 1 || s.format == 2 || s.format == 4 ? stride : stride * 4;
        o.angle = frame.angle;
    }
    o.checksum = Checksum(pixels, size);
    o.memory.assign(pixels, pixels + size);
    if (s.kind == DEVICE) {
        for (size_t i = 0; i + 3 < size; i += 4)
            o.ink += memcmp(pixels + i, "\x11\x11\x11\x11", 4) != 0;
    } else {
        for (size_t i = 0; i < size; ++i)
            o.ink += pixels[i] != 0x11;
    }
    FreeDevice(&dib);
    ZNV_Release(context);
    return o;
}

void Picture(const Scene &s, const Outcome &o)
{
    if (s.kind == UNBOUND || o.stride == 0)
        return;
    const int bytesPerPixel = s.kind == DEVICE ? 4 : s.format == 4 ? 3 : s.format == 2 ? 1 : 4;
    for (int row = 0; row < s.rows; ++row) {
        std::string line;
        for (int column = 0; column <= s.width && column < 240; ++column) {
            bool ink;
            if (s.kind == FRAME && s.format == 1) {
                size_t at = (size_t)row * (size_t)o.stride + (size_t)(column >> 3);
                ink = at < o.memory.size() && o.memory[at] != 0x11 && ((o.memory[at] ^ 0x11) >> (7 - (column & 7)) & 1);
            } else {
                size_t at = (size_t)row * (size_t)o.stride + (size_t)column * bytesPerPixel;
                ink = at < o.memory.size() && o.memory[at] != 0x11;
            }
            line += ink ? '#' : '.';
        }
        printf("%s\n", line.c_str());
    }
}

}  // namespace

int main(int argc, char **argv)
{
    bool codePageScenes = argc > 2 && strcmp(argv[1], "--cjk") == 0;
    bool utf8Scenes = argc > 1 && strcmp(argv[1], "--utf8") == 0;
    if (utf8Scenes && GetACP() != 65001) {
        fprintf(stderr, "znv_scenes --utf8: the ANSI code page is %u, not UTF-8\n", (unsigned)GetACP());
        return 1;
    }
    const std::vector<Scene> scenes = codePageScenes ? MakeCodePageScenes(atoi(argv[2]))
                                      : utf8Scenes   ? MakeUtf8Scenes()
                                                     : MakeScenes();
    const char *only = codePageScenes || utf8Scenes ? (argc > 2 + codePageScenes ? argv[2 + codePageScenes] : nullptr)
                                                    : (argc > 1 ? argv[1] : nullptr);
    int shown = 0;
    for (const Scene &s : scenes) {
        if (only && s.name != only)
            continue;
        Outcome o = Draw(s);
        printf("%s results=", s.name.c_str());
        for (size_t i = 0; i < o.results.size(); ++i)
            printf("%s%ld", i ? "," : "", (long)o.results[i]);
        printf(" angle=%s pixels=%08lx ink=%ld\n", HexDouble(o.angle).c_str(), (unsigned long)o.checksum, o.ink);
        if (only)
            Picture(s, o);
        ++shown;
    }
    fflush(stdout);
    return shown > 0 ? 0 : 1;
}
