/* A host as an MSVC toolchain builds it: no C runtime of MinGW, the
 * library reached through znv.lib only. Exit status 0 when both drawing
 * names drew ink in the colour asked for. */
#include <znv.h>

__declspec(dllimport) void __stdcall ExitProcess(unsigned code);

#define W 200
#define H 32
static uint32_t pixels[H * W];

static long Draw(int32_t (*draw)(const ZNV_TextRequest *, int32_t, int32_t, ZNV_Context *, ZNV_FontDesc *))
{
    static const char face[] = "dejavu sans";
    ZNV_BitmapTarget target = {0};
    ZNV_FontDesc font = {0};
    ZNV_TextRequest request = {0};
    ZNV_Context *context;
    long ink = 0;
    int i;

    for (i = 0; i < H * W; ++i)
        pixels[i] = 0;
    target.format = ZNV_FORMAT_32BPP;
    target.width = W - 1;
    target.height = H + 1;
    target.stride = W;
    target.pixels = pixels;
    font.height = -20;
    font.weight = 400;
    for (i = 0; face[i]; ++i)
        font.faceName[i] = face[i];
    request.text = "Hello";
    request.length = 5;
    request.textColor = ZNV_RGB(1, 2, 3);
    request.bkMode = ZNV_TRANSPARENT;

    context = ZNV_Initialize();
    if (!context || ZNV_SetDevice(context, 0, 0, &target, 0) != 0)
        return -1;
    if (draw(&request, 2, 24, context, &font) != 0)
        ink = -1;
    ZNV_Release(context);
    for (i = 0; ink >= 0 && i < H * W; ++i)
        ink += pixels[i] == ZNV_RGB(1, 2, 3);
    return ink;
}

void __cdecl HostMain(void)
{
    const long first = Draw(ZNV_DrwText);
    const long second = Draw(ZNV_DrwRestrictedText);
    ExitProcess(first > 0 && second == first ? 0 : 1);
}
