// The znv drawing job in the Windows build (znv.dll over the real gdi32, run
// under wine). Google Benchmark is not built for mingw here, so this keeps a
// timing loop of its own: a few frames to warm up, then frames until at
// least `seconds` have passed, the median of three such runs. It prints one
// line a case: contender, case, ns per ink glyph, ink pixels of one frame.
#include <windows.h>
#include <znv.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "job.h"

namespace {

using job::Case;
using job::Frame;
using job::Turn;

ZNV_FontDesc DejaVuSans(int px)
{
    ZNV_FontDesc font = {};
    font.height = -px;
    font.weight = 400;
    std::strcpy(font.faceName, "DejaVu Sans");
    return font;
}

struct Run {
    Frame frame;
    ZNV_BitmapTarget target = {};
    ZNV_Context *context = ZNV_Initialize();
    ZNV_FontDesc font;
    ZNV_TextRequest request = {};
    int x, y;
    bool oneCall;

    Run(const Case &c, bool drwText) : font(DejaVuSans(c.px)), oneCall(drwText)
    {
        target.format = ZNV_FORMAT_32BPP;
        target.width = job::kSide - 1;   // columns 0..width
        target.height = job::kSide + 1;  // rows 0..height-2
        target.stride = job::kSide;
        target.pixels = frame.pixels.data();
        target.angle = c.turn == Turn::Rotated ? job::kRotatedAngle : 0.0;
        target.rotationStep = c.turn == Turn::Turning ? job::kTurnStep : 0.0;
        request.text = kParagraph;
        request.length = kParagraphLength;
        request.bkMode = TRANSPARENT;
        request.textColor = job::kInk;
        x = int(job::StartPoint(c.turn).x);
        y = int(job::StartPoint(c.turn).y);
        ZNV_SetDevice(context, nullptr, 0, &target, 0);
        if (!oneCall) {
            ZNV_CreateFont(context, &font);
            ZNV_SetTextColor(context, job::kInk);
        }
    }
    ~Run() { ZNV_Release(context); }

    void Draw()
    {
        if (oneCall)
            ZNV_DrwText(&request, x, y, context, &font);
        else
            ZNV_ExtTextOut(context, x, y, &request, &font);
    }
};

double NsPerGlyph(Run &run, double seconds)
{
    using clock = std::chrono::steady_clock;
    for (int i = 0; i < 3; ++i)
        run.Draw();
    double ns[3];
    for (int attempt = 0; attempt < 3; ++attempt) {
        long frames = 0;
        const clock::time_point start = clock::now();
        double elapsed = 0.0;
        do {
            run.Draw();
            ++frames;
            elapsed = std::chrono::duration<double>(clock::now() - start).count();
        } while (elapsed < seconds);
        ns[attempt] = elapsed * 1e9 / double(frames) / double(ParagraphInkGlyphs());
    }
    std::sort(ns, ns + 3);
    return ns[1];
}

}  // namespace

int main(int argc, char **argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.5;
    for (const Case &c : job::Cases()) {
        for (bool drwText : {false, true}) {
            Run run(c, drwText);
            const double ns = NsPerGlyph(run, seconds);
            run.frame.Clear();
            run.Draw();
            std::printf("%s\t%s\t%.1f\t%ld\n", drwText ? "znv-wine-DrwText" : "znv-wine-ExtTextOut", c.name, ns,
                        run.frame.Ink());
            std::fflush(stdout);
        }
    }
    return 0;
}
