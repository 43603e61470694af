// SDL2_ttf in its solid (one-bit) mode: each line rendered to a palette
// surface and blitted with its colour key onto a surface over the host's
// frame, as an SDL host draws text. SDL2_ttf has no rotation, so only the
// unrotated cases run.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

#include "job.h"
#include "report.h"

namespace {

using job::Case;
using job::Frame;

struct Ttf {
    TTF_Font *font = nullptr;
    SDL_Surface *target = nullptr;

    Ttf(Frame &frame, int px)
    {
        if (TTF_Init() != 0 || !(font = TTF_OpenFont(job::kDejaVuSans, px))) {
            std::fprintf(stderr, "SDL2_ttf: %s\n", TTF_GetError());
            std::abort();
        }
        // Hinting for one-bit output: the glyphs FreeType renders in mono mode,
        // the same bitmaps the other contenders draw.
        TTF_SetFontHinting(font, TTF_HINTING_MONO);
        target = SDL_CreateRGBSurfaceWithFormatFrom(frame.pixels.data(), job::kSide, job::kSide, 32, job::kSide * 4,
                                                    SDL_PIXELFORMAT_XBGR8888);
    }
    ~Ttf()
    {
        SDL_FreeSurface(target);
        TTF_CloseFont(font);
        TTF_Quit();
    }
    Ttf(const Ttf &) = delete;
    Ttf &operator=(const Ttf &) = delete;
};

void Draw(Ttf &ttf, const Case &c)
{
    const SDL_Color white = {255, 255, 255, 255};
    const int ascent = TTF_FontAscent(ttf.font);
    const std::vector<std::string> &lines = job::Lines();
    for (size_t n = 0; n < lines.size(); ++n) {
        SDL_Surface *line = TTF_RenderUTF8_Solid(ttf.font, lines[n].c_str(), white);
        if (!line)
            continue;
        const job::Point origin = job::LineOrigin(c, 0.0, int(n));
        SDL_Rect at = {int(std::lround(origin.x)), int(std::lround(origin.y)) - ascent, 0, 0};
        SDL_BlitSurface(line, nullptr, ttf.target, &at);
        SDL_FreeSurface(line);
    }
}

void SdlTtf(benchmark::State &state, Case c)
{
    Frame frame;
    Ttf ttf(frame, c.px);
    for (auto _ : state)
        Draw(ttf, c);
    frame.Clear();
    Draw(ttf, c);
    job::Report(state, frame.Ink());
}

const bool registered = [] {
    for (const Case &c : job::Cases())
        if (c.turn == job::Turn::Unrotated)
            benchmark::RegisterBenchmark((std::string("sdl2_ttf/") + c.name).c_str(), SdlTtf, c);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
