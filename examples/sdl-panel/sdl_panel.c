/*
 * znv-sdl-panel: an instrument panel in an SDL2 window. The window
 * surface's own pixel memory is znv's frame buffer: every frame clears it,
 * draws a gauge label that turns a little further at each draw and a few
 * lines of changing readings with ZNV_ExtTextOut, and shows the surface.
 *
 *   znv-sdl-panel            until the window is closed
 *   znv-sdl-panel FRAMES     that many frames, then a line with the ink
 *                            counts; exit status 0 when both parts drew
 *
 * SDL_VIDEODRIVER=dummy (or offscreen) runs it without a display.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <SDL.h>
#include <znv.h>

#define PANEL_W 480
#define PANEL_H 240
#define GAUGE_X 120 /* centre of the gauge */
#define GAUGE_Y 120

typedef struct Panel {
    ZNV_Context *gauge;    /* turning label: its target steps its angle */
    ZNV_Context *readings; /* still lines */
    ZNV_BitmapTarget gaugeTarget;
    ZNV_BitmapTarget readingsTarget;
    ZNV_FontDesc gaugeFont;
    ZNV_FontDesc readingsFont;
} Panel;

static void DescribeSurface(ZNV_BitmapTarget *target, SDL_Surface *surface, double step)
{
    memset(target, 0, sizeof *target);
    /* Format 32 stores the colour word as it is: the surface's own. */
    ZNV_TARGET_FOR_BUFFER(*target, ZNV_FORMAT_32BPP, surface->pixels, surface->w, surface->h, surface->pitch / 4);
    target->rotationStep = step;
}

static int OpenPanel(Panel *panel, SDL_Surface *surface)
{
    memset(panel, 0, sizeof *panel);
    panel->gauge = ZNV_Initialize();
    panel->readings = ZNV_Initialize();
    if (!panel->gauge || !panel->readings)
        return -1;
    DescribeSurface(&panel->gaugeTarget, surface, 0.05);
    DescribeSurface(&panel->readingsTarget, surface, 0.0);
    if (ZNV_SetDevice(panel->gauge, NULL, 0, &panel->gaugeTarget, 0) != 0 ||
        ZNV_SetDevice(panel->readings, NULL, 0, &panel->readingsTarget, 0) != 0)
        return -1;

    panel->gaugeFont.height = -22;
    panel->gaugeFont.weight = 700;
    strcpy(panel->gaugeFont.faceName, "dejavu-sans bold");
    panel->readingsFont.height = 20; /* positive: the cell height and line pitch */
    panel->readingsFont.weight = 400;
    strcpy(panel->readingsFont.faceName, "dejavu-sans-mono");
    if (ZNV_CreateFont(panel->gauge, &panel->gaugeFont) != 0 ||
        ZNV_CreateFont(panel->readings, &panel->readingsFont) != 0)
        return -1;
    return 0;
}

static void ClosePanel(Panel *panel)
{
    if (panel->gauge)
        ZNV_Release(panel->gauge);
    if (panel->readings)
        ZNV_Release(panel->readings);
}

static void DrawText(ZNV_Context *context, const ZNV_FontDesc *font, int x, int y, const char *text)
{
    ZNV_TextRequest request;
    memset(&request, 0, sizeof request);
    request.text = text;
    request.length = (int32_t)strlen(text);
    request.direction = ZNV_DIR_LEFT_TO_RIGHT;
    ZNV_ExtTextOut(context, x, y, &request, font);
}

static void DrawFrame(Panel *panel, SDL_Surface *surface, unsigned frame)
{
    char lines[160];
    const unsigned speed = 40 + (frame * 7) % 80;

    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 16, 24, 32));
    /* The text colour in the surface's own channel order. */
    ZNV_SetTextColor(panel->gauge, SDL_MapRGB(surface->format, 255, 193, 7));
    ZNV_SetTextColor(panel->readings, SDL_MapRGB(surface->format, 224, 247, 250));

    DrawText(panel->gauge, &panel->gaugeFont, GAUGE_X, GAUGE_Y, "  RPM x1000");
    snprintf(lines, sizeof lines, "speed %3u km/h\nfuel  %3u %%\nframe %6u", speed, 100 - frame % 100, frame);
    DrawText(panel->readings, &panel->readingsFont, 260, 80, lines);
}

/* Pixels of one colour inside a rectangle of the surface. */
static long CountInk(SDL_Surface *surface, Uint32 colour, int x0, int y0, int x1, int y1)
{
    long ink = 0;
    for (int y = y0; y < y1; ++y) {
        const Uint32 *row = (const Uint32 *)((const Uint8 *)surface->pixels + y * surface->pitch);
        for (int x = x0; x < x1; ++x)
            ink += row[x] == colour;
    }
    return ink;
}

int main(int argc, char **argv)
{
    const long frames = argc > 1 ? strtol(argv[1], NULL, 10) : -1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "znv-sdl-panel: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window *window = SDL_CreateWindow("znv panel", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, PANEL_W,
                                          PANEL_H, 0);
    SDL_Surface *surface = window ? SDL_GetWindowSurface(window) : NULL;
    if (!surface || surface->format->BytesPerPixel != 4) {
        fprintf(stderr, "znv-sdl-panel: no 32-bit window surface: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }

    Panel panel;
    int status = 0;
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    if (OpenPanel(&panel, surface) != 0) {
        fprintf(stderr, "znv-sdl-panel: no context or font\n");
        status = 1;
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);

    int running = status == 0;
    for (unsigned frame = 0; running && (frames < 0 || frame < (unsigned long)frames); ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT)
                running = 0;
        if (SDL_MUSTLOCK(surface))
            SDL_LockSurface(surface);
        DrawFrame(&panel, surface, frame);
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(window);
        if (frames < 0)
            SDL_Delay(16);
    }

    if (status == 0 && frames > 0) {
        /* The last frame: the gauge label around its centre, the readings
         * on the right, and the angle stepped once a draw. */
        const long gauge = CountInk(surface, SDL_MapRGB(surface->format, 255, 193, 7), 0, 0, 250, PANEL_H);
        const long readings = CountInk(surface, SDL_MapRGB(surface->format, 224, 247, 250), 250, 0, PANEL_W, PANEL_H);
        const double turned = panel.gaugeTarget.angle;
        printf("znv-sdl-panel: %ld frames, gauge ink %ld, readings ink %ld, gauge angle %.4f\n", frames, gauge,
               readings, turned);
        status = gauge > 0 && readings > 0 && turned > 0.0 ? 0 : 1;
    }
    ClosePanel(&panel);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
