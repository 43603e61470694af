// Many short calls: an instrument panel of 50 labels a frame, and one call
// of 0 to 10,000 characters, each drawn by znv both ways (one ZNV_DrwText a
// label; ZNV_CreateFont per font and ZNV_ExtTextOut a label) and by FreeType's
// cache with the shared blit, the way a host without znv would draw them.
//
// The panel: a 1920 x 1080 frame of 32-bit pixels; 50 labels of 8
// characters whose values change every frame; 25 in DejaVu Sans 16 px, 25 in
// DejaVu Sans Bold 24 px, of which five at 90 degrees and five at 30. The
// FreeType host keeps its rotated glyphs itself, made on first use, since
// FreeType's cache holds no transformed glyph.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_MODULE_H

#include <benchmark/benchmark.h>
#include <znv.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "job.h"
#include "mono_blit.h"
#include "zeroing_memory.h"

namespace {

// Times two jobs, a label panel whose values change every frame and one text of varying length,
// each drawn by znv's two calls and by a host built on FreeType's cache. PanelLabels, LabelText
// and SweepText give every contender the same positions and strings, and all of them paint into a
// Canvas. Fonts, canvas and context or host are set up before the timed loop, so the FreeType
// caches fill during its first draws. The loop draws over old pixels without clearing; afterwards
// the canvas is cleared and drawn once more, and its lit pixels are reported as ink_px.
constexpr double kPi = 3.14159265358979323846;
constexpr const char *kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A host frame of its own size; the bounds of a znv target over it.
struct Canvas {
    int width, height;
    std::vector<uint32_t> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0u) {}
    void Clear() { std::fill(pixels.begin(), pixels.end(), 0u); }
    long Ink() const
    {
        // The top byte is masked off, so a pixel such as 0xFF000000 counts as empty.
        long n = 0;
        for (uint32_t p : pixels)
            n += (p & 0x00FFFFFFu) != 0;
        return n;
    }
    ZNV_BitmapTarget Target()
    {
        // The target points into `pixels`, so the canvas must outlive it and the vector must not
        // be resized. For the panel the bounds come out as 1919 and 1081, while the stride stays
        // the full 1920 pixels.
        ZNV_BitmapTarget target = {};
        target.format = ZNV_FORMAT_32BPP;
        target.width = width - 1;
        target.height = height + 1;
        target.stride = width;
        target.pixels = pixels.data();
        return target;
    }
};

// One label of the panel.
struct Label {
    int font;   // 0: 16 px regular, 1: 24 px bold
    int angle;  // 0, 1: 90 degrees, 2: 30 degrees
    int x, y;
};

// In radians, indexed by Label::angle. The znv target and Turned both read this table, so the
// contenders turn their labels alike.
const double kAngles[3] = {0.0, kPi / 2.0, kPi / 6.0};
const int kPixels[2] = {16, 24};

// Font 0 first, then font 1 unrotated, then its turned labels: a host groups
// its labels by font.
std::vector<Label> PanelLabels()
{
    std::vector<Label> labels;
    // Five to a row: label 7 falls in column 2 of row 1, at x = 40 + 2 * 180 = 400 and y = 60 + 40
    // = 100.
    for (int i = 0; i < 25; ++i)
        labels.push_back({0, 0, 40 + (i % 5) * 180, 60 + (i / 5) * 40});
    for (int i = 0; i < 15; ++i)
        labels.push_back({1, 0, 1000 + (i % 3) * 260, 60 + (i / 3) * 60});
    // Turned labels must be of font 1, because the FreeType host makes turned glyphs from the bold
    // face at 24 px only.
    for (int i = 0; i < 5; ++i)
        labels.push_back({1, 1, 120 + i * 120, 1000});
    for (int i = 0; i < 5; ++i)
        labels.push_back({1, 2, 1000 + i * 150, 1000});
    return labels;
}

// Eight characters, the value changing with the frame.
void LabelText(char *out, int label, long frame)
{
    // Label 12 in frame 3 gives (21 + 1572) % 10000 = 1593, so the text is "M12=1593". The modulo
    // keeps the value within the four digits there is room for.
    const long value = (frame * 7 + label * 131) % 10000;
    out[0] = char('A' + label % 26);
    out[1] = char('0' + label / 10 % 10);
    out[2] = char('0' + label % 10);
    out[3] = '=';
    // Fills the digits from the right: i = 0 writes the ones to out[7], i = 3 the thousands to
    // out[4]. Small values keep their leading zeros, so a label is eight characters in every
    // frame.
    for (int i = 0; i < 4; ++i)
        out[7 - i] = char('0' + value / (i == 0 ? 1 : i == 1 ? 10 : i == 2 ? 100 : 1000) % 10);
    out[8] = 0;
}

// Text of `length` bytes: words, a line feed every 100 characters.
std::string SweepText(int length)
{
    static const char words[] = "The harbour lights came on one by one as the evening ferry turned past ";
    std::string text;
    // The line feed takes the place of the character at 99, 199 and so on, so it counts towards
    // `length`: 10,000 bytes are 100 lines of 99 characters. The sentence ends in a space, so
    // words stay apart where it wraps round.
    for (int i = 0; i < length; ++i)
        text += (i % 100 == 99) ? '\n' : words[i % (sizeof words - 1)];
    return text;
}

// ---------------------------------------------------------------- znv

ZNV_FontDesc Description(int font)
{
    ZNV_FontDesc description = {};
    description.height = -kPixels[font];
    description.weight = font ? 700 : 400;
    std::strcpy(description.faceName, font ? "dejavu-sans bold" : "dejavu-sans");
    return description;
}

// The members are initialised in the order they are declared: the target needs the canvas, and the
// constructor hands the target's address to the context. A panel must therefore stay where it was
// built, and is passed by reference.
struct ZnvPanel {
    Canvas canvas{1920, 1080};
    ZNV_BitmapTarget target = canvas.Target();
    ZNV_Context *context = ZNV_Initialize();
    ZNV_FontDesc fonts[2] = {Description(0), Description(1)};
    std::vector<Label> labels = PanelLabels();
    ZnvPanel() { ZNV_SetDevice(context, nullptr, 0, &target, 0); }
    ~ZnvPanel() { ZNV_Release(context); }
};

// Keeps only the pointer to `text`, so the characters must stay in place until the draw is done.
// The struct starts zeroed, which leaves the fields not set here at 0.
ZNV_TextRequest Request(const char *text, int length)
{
    ZNV_TextRequest request = {};
    request.text = text;
    request.length = length;
    request.bkMode = ZNV_TRANSPARENT;
    request.textColor = job::kInk;
    request.direction = ZNV_DIR_LEFT_TO_RIGHT;
    return request;
}

// Passes the font with every label, so the order of the labels needs no care here. The angle is
// changed in the target registered by ZNV_SetDevice, without registering it again, before each
// draw.
void PanelDrwText(ZnvPanel &panel, long frame)
{
    char text[9];
    for (size_t i = 0; i < panel.labels.size(); ++i) {
        const Label &label = panel.labels[i];
        LabelText(text, int(i), frame);
        const ZNV_TextRequest request = Request(text, 8);
        panel.target.angle = kAngles[label.angle];
        ZNV_DrwText(&request, label.x, label.y, panel.context, &panel.fonts[label.font]);
    }
    // Leaves the shared target unturned for whatever is drawn next; the loop itself sets the angle
    // before every label.
    panel.target.angle = 0.0;
}

// Creates a font only when the label's font differs from the previous one. As PanelLabels groups
// the labels by font, that makes two ZNV_CreateFont calls a frame; mixed labels would add more and
// change what is measured.
void PanelExtTextOut(ZnvPanel &panel, long frame)
{
    char text[9];
    // Matches no font, so the first label of each frame always creates its own; the frame before
    // ended on font 1.
    int current = -1;
    for (size_t i = 0; i < panel.labels.size(); ++i) {
        const Label &label = panel.labels[i];
        if (label.font != current) {
            current = label.font;
            ZNV_CreateFont(panel.context, &panel.fonts[current]);
        }
        LabelText(text, int(i), frame);
        const ZNV_TextRequest request = Request(text, 8);
        panel.target.angle = kAngles[label.angle];
        ZNV_ExtTextOut(panel.context, label.x, label.y, &request, &panel.fonts[current]);
    }
    panel.target.angle = 0.0;
}

// The draw routine is a template argument, so both znv rows share one setup and one way of
// counting ink.
template <void (*Draw)(ZnvPanel &, long)>
void ZnvDashboard(benchmark::State &state)
{
    ZnvPanel panel;
    ZNV_SetTextColor(panel.context, job::kInk);
    long frame = 0;
    for (auto _ : state)
        Draw(panel, frame++);
    panel.canvas.Clear();
    // Draws the frame after the last timed one. Its number, and with it the digits shown, depends
    // on how many iterations ran, so ink_px can differ a little between runs.
    Draw(panel, frame);
    state.counters["ink_px"] = double(panel.canvas.Ink());
}

// OneCall picks ZNV_DrwText, which gets the font with each call; otherwise the font and colour are
// set once before the timing and only ZNV_ExtTextOut is timed.
template <bool OneCall>
void ZnvSweep(benchmark::State &state)
{
    Canvas canvas(2048, 2048);
    ZNV_BitmapTarget target = canvas.Target();
    ZNV_Context *context = ZNV_Initialize();
    ZNV_SetDevice(context, nullptr, 0, &target, 0);
    ZNV_FontDesc font = Description(0);
    const std::string text = SweepText(int(state.range(0)));
    const ZNV_TextRequest request = Request(text.c_str(), int(text.size()));
    if (!OneCall) {
        ZNV_CreateFont(context, &font);
        ZNV_SetTextColor(context, job::kInk);
    }
    for (auto _ : state) {
        if (OneCall)
            ZNV_DrwText(&request, 8, 2040, context, &font);
        else
            ZNV_ExtTextOut(context, 8, 2040, &request, &font);
    }
    canvas.Clear();
    // Both variants count their ink from this one ZNV_DrwText call.
    ZNV_DrwText(&request, 8, 2040, context, &font);
    state.counters["ink_px"] = double(canvas.Ink());
    ZNV_Release(context);
}

// ---------------------------------------------------------------- FreeType

// FreeType's cache, as in the paragraph job, over `zeroing` (zeroing_memory.h).

const char *const kFiles[2] = {job::kDejaVuSans, kDejaVuSansBold};

// The manager calls this when it needs a face it does not hold, and from then on owns the face and
// closes it. The ids are the numbers 1 and 2 stored as pointers, since FreeType does not allow a
// null id; subtracting 1 gives the index into kFiles.
FT_Error OpenFace(FTC_FaceID id, FT_Library library, FT_Pointer, FT_Face *face)
{
    return FT_New_Face(library, kFiles[reinterpret_cast<uintptr_t>(id) - 1], 0, face);
}

// A glyph a host made under a transform and keeps.
struct TurnedGlyph {
    // Left and top place the bitmap relative to the pen, with top counted upwards as in FreeType.
    // The advances are in pixels and keep their fraction.
    int left, top, width, rows, pitch;
    double advanceX, advanceY;
    std::vector<uint8_t> bits;
};

// Holds two stores side by side: FreeType's cache for upright labels, and `turned` for glyphs
// rendered under a rotation. Setup failures abort, so a constructed host is complete.
struct FreeTypeHost {
    FT_Library library = nullptr;
    FTC_Manager manager = nullptr;
    FTC_CMapCache cmaps = nullptr;
    FTC_SBitCache sbits = nullptr;
    FTC_ScalerRec scalers[2] = {};
    FT_Face turnFace = nullptr;  // the bold face, for the turned labels
    std::map<std::pair<int, unsigned char>, TurnedGlyph> turned;

    FreeTypeHost()
    {
        if (FT_New_Library(&zeroing, &library)) {
            std::fprintf(stderr, "FT_New_Library failed\n");
            std::abort();
        }
        // FT_Init_FreeType would do these two steps itself, but a library made with FT_New_Library
        // over a caller's memory starts without modules.
        FT_Add_Default_Modules(library);
        FT_Set_Default_Properties(library);
        // The three zeros select FreeType's default limits on faces, sizes and bytes kept. The
        // chain stops at the first failure, so turnFace is not sized unless it was opened.
        if (FTC_Manager_New(library, 0, 0, 0, OpenFace, nullptr, &manager) || FTC_CMapCache_New(manager, &cmaps) ||
            FTC_SBitCache_New(manager, &sbits) || FT_New_Face(library, kDejaVuSansBold, 0, &turnFace) ||
            FT_Set_Pixel_Sizes(turnFace, 0, FT_UInt(kPixels[1]))) {
            std::fprintf(stderr, "FreeType cache setup failed\n");
            std::abort();
        }
        for (int f = 0; f < 2; ++f) {
            scalers[f].face_id = reinterpret_cast<FTC_FaceID>(uintptr_t(f + 1));
            scalers[f].width = scalers[f].height = FT_UInt(kPixels[f]);
            // Marks width and height as whole pixels; at 0 they would be read as 1/64 points with
            // a resolution.
            scalers[f].pixel = 1;
        }
    }
    ~FreeTypeHost()
    {
        // The library goes last because the faces and the manager live in it. Closing the manager
        // also frees its two caches and the faces OpenFace made.
        FT_Done_Face(turnFace);
        FTC_Manager_Done(manager);
        FT_Done_Library(library);
    }
    FreeTypeHost(const FreeTypeHost &) = delete;
    FreeTypeHost &operator=(const FreeTypeHost &) = delete;

    // Returns the kept glyph, rendering it on first use, or null if it cannot be loaded; a failure
    // is not remembered and is tried again next time. The pointer stays good while later glyphs
    // are added, since a std::map does not move its elements.
    const TurnedGlyph *Turned(int angle, unsigned char code)
    {
        auto it = turned.find({angle, code});
        if (it != turned.end())
            return &it->second;
        const double a = kAngles[angle];
        // A counter-clockwise rotation in 16.16 fixed point. At 90 degrees the entries are 0,
        // -65536, 65536 and 0, which turns an advance of (w, 0) into (0, w).
        FT_Matrix m = {FT_Fixed(std::lround(std::cos(a) * 65536.0)), FT_Fixed(std::lround(-std::sin(a) * 65536.0)),
                       FT_Fixed(std::lround(std::sin(a) * 65536.0)), FT_Fixed(std::lround(std::cos(a) * 65536.0))};
        FT_Set_Transform(turnFace, &m, nullptr);
        if (FT_Load_Char(turnFace, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO))
            return nullptr;
        const FT_GlyphSlot g = turnFace->glyph;
        TurnedGlyph glyph = {g->bitmap_left,  g->bitmap_top,       int(g->bitmap.width), int(g->bitmap.rows),
                             g->bitmap.pitch, g->advance.x / 64.0, g->advance.y / 64.0,  {}};
        // The face has one glyph slot, which the next load overwrites, so the bitmap is copied out
        // row padding included.
        glyph.bits.assign(g->bitmap.buffer, g->bitmap.buffer + size_t(g->bitmap.pitch) * g->bitmap.rows);
        return &turned.emplace(std::make_pair(angle, code), std::move(glyph)).first->second;
    }

    // One line from (x, y) in the cached font; a line feed moves up by px.
    void Line(Canvas &canvas, int font, const char *text, size_t length, int x0, int y0)
    {
        int x = x0, y = y0;
        for (size_t i = 0; i < length; ++i) {
            const unsigned char code = (unsigned char)text[i];
            if (code == '\n') {
                x = x0;
                y -= kPixels[font];
                continue;
            }
            // The -1 selects the face's default charmap. A character the font lacks yields index
            // 0, the font's missing-glyph shape.
            FT_UInt index = FTC_CMapCache_Lookup(cmaps, scalers[font].face_id, -1, code);
            FTC_SBit sbit = nullptr;
            // A glyph that cannot be had is skipped without moving the pen.
            if (FTC_SBitCache_LookupScaler(sbits, &scalers[font], FT_LOAD_RENDER | FT_LOAD_TARGET_MONO, index, &sbit,
                                           nullptr))
                continue;
            // No node is requested from the lookup, so the bitmap is not pinned and may go at the
            // next lookup; it has to be blitted right away.
            job::BlitMonoInto(canvas.pixels.data(), canvas.width, canvas.height, canvas.width, sbit->buffer,
                              sbit->pitch, sbit->width, sbit->height, x + sbit->left, y - sbit->top, job::kInk);
            x += sbit->xadvance;
        }
    }

    // The pen stays in doubles and only the position of each blit is rounded, so fractions of
    // turned advances do not add up to a drift along the label. Line feeds get no special
    // treatment here.
    void TurnedLine(Canvas &canvas, int angle, const char *text, size_t length, int x0, int y0)
    {
        double x = x0, y = y0;
        for (size_t i = 0; i < length; ++i) {
            const TurnedGlyph *g = Turned(angle, (unsigned char)text[i]);
            if (!g)
                continue;
            job::BlitMonoInto(canvas.pixels.data(), canvas.width, canvas.height, canvas.width, g->bits.data(), g->pitch,
                              g->width, g->rows, int(std::lround(x)) + g->left, int(std::lround(y)) - g->top,
                              job::kInk);
            x += g->advanceX;
            // FreeType's y grows upwards and the canvas's downwards, hence the minus: a label at
            // 90 degrees climbs towards row 0.
            y -= g->advanceY;
        }
    }
};

// Chooses by angle alone: upright labels go through FreeType's cache in their own font, turned
// ones through the host's kept glyphs.
void FreeTypePanel(FreeTypeHost &host, Canvas &canvas, const std::vector<Label> &labels, long frame)
{
    char text[9];
    for (size_t i = 0; i < labels.size(); ++i) {
        const Label &label = labels[i];
        LabelText(text, int(i), frame);
        if (label.angle == 0)
            host.Line(canvas, label.font, text, 8, label.x, label.y);
        else
            host.TurnedLine(canvas, label.angle, text, 8, label.x, label.y);
    }
}

void FreeTypeDashboard(benchmark::State &state)
{
    FreeTypeHost host;
    Canvas canvas(1920, 1080);
    const std::vector<Label> labels = PanelLabels();
    long frame = 0;
    for (auto _ : state)
        FreeTypePanel(host, canvas, labels, frame++);
    canvas.Clear();
    FreeTypePanel(host, canvas, labels, frame);
    state.counters["ink_px"] = double(canvas.Ink());
}

void FreeTypeSweep(benchmark::State &state)
{
    FreeTypeHost host;
    Canvas canvas(2048, 2048);
    const std::string text = SweepText(int(state.range(0)));
    for (auto _ : state)
        host.Line(canvas, 0, text.data(), text.size(), 8, 2040);
    canvas.Clear();
    host.Line(canvas, 0, text.data(), text.size(), 8, 2040);
    state.counters["ink_px"] = double(canvas.Ink());
}

// Length 0 shows what a call costs before it draws any character; the longer ones show how that
// cost spreads out.
void SweepLengths(benchmark::internal::Benchmark *b)
{
    for (int length : {0, 1, 2, 8, 64, 512, 10000})
        b->Arg(length);
}

}  // namespace

int main(int argc, char **argv)
{
    const char *config = std::getenv("ZNV_BENCH_FONTCONFIG");
    // A non-empty environment variable wins over the path built in under the same name. It is set
    // before any benchmark creates a context, and replaces a FONTCONFIG_FILE that was already
    // there.
    setenv("FONTCONFIG_FILE", config && *config ? config : ZNV_BENCH_FONTCONFIG, 1);
    benchmark::RegisterBenchmark("dashboard/freetype-cache", FreeTypeDashboard);
    benchmark::RegisterBenchmark("dashboard/znv-ExtTextOut", ZnvDashboard<PanelExtTextOut>);
    benchmark::RegisterBenchmark("dashboard/znv-DrwText", ZnvDashboard<PanelDrwText>);
    benchmark::RegisterBenchmark("sweep/freetype-cache", FreeTypeSweep)->Apply(SweepLengths);
    benchmark::RegisterBenchmark("sweep/znv-ExtTextOut", ZnvSweep<false>)->Apply(SweepLengths);
    benchmark::RegisterBenchmark("sweep/znv-DrwText", ZnvSweep<true>)->Apply(SweepLengths);
    benchmark::Initialize(&argc, argv);
    // Stops on a mistyped option instead of running the whole set with it ignored.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
