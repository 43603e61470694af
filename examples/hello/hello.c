/*
 * znv-hello: draws one line into a 32-bit frame buffer of its own and
 * reports how many pixels took ink. Exit status 0 when some did.
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <znv.h>

#define WIDTH 320
#define HEIGHT 64

static uint32_t pixels[HEIGHT * WIDTH];

int main(int argc, char **argv)
{
    const char *text = argc > 1 ? argv[1] : "Hello, znv";

    ZNV_BitmapTarget target;
    memset(&target, 0, sizeof target);
    target.format = ZNV_FORMAT_32BPP;
    target.width = WIDTH - 1;   /* columns 0..width receive pixels */
    target.height = HEIGHT + 1; /* rows 0..height-2 receive pixels */
    target.stride = WIDTH;      /* in 32-bit pixels for this format */
    target.pixels = pixels;

    ZNV_FontDesc font;
    memset(&font, 0, sizeof font);
    font.height = 32;
    /* The style word picks the bold face; the weight makes the glyphs bold. */
    font.weight = 700;
    strcpy(font.faceName, "dejavu-sans bold");

    ZNV_TextRequest request;
    memset(&request, 0, sizeof request);
    request.text = text;
    request.length = (int32_t)strlen(text);
    request.textColor = ZNV_RGB(255, 255, 255);
    request.bkMode = ZNV_TRANSPARENT;

    ZNV_Context *context = ZNV_Initialize();
    if (!context || ZNV_SetDevice(context, NULL, 0, &target, 0) != 0) {
        fprintf(stderr, "znv-hello: no context\n");
        return 1;
    }
    /* (8, 40): the pen on the baseline. */
    const int32_t drawn = ZNV_DrwText(&request, 8, 40, context, &font);
    ZNV_Release(context);

    long ink = 0;
    for (size_t i = 0; i < sizeof pixels / sizeof pixels[0]; ++i)
        ink += pixels[i] == ZNV_RGB(255, 255, 255);
    printf("znv-hello: \"%s\" in %s: %ld pixels of ink\n", text, font.faceName, ink);
    return drawn == 0 && ink > 0 ? 0 : 1;
}
