/* What each translation unit of the header test reports: one draw through
 * the exports with the types its include order gave it. */
#ifndef ZNV_TEST_HOST_DRAW_H
#define ZNV_TEST_HOST_DRAW_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct HostDraw {
    int result;        /* ZNV_DrwText */
    int extentResult;  /* ZNV_GetTextExtent */
    int width, height; /* the extent read from SIZE */
    int ascent;        /* tmAscent read from TEXTMETRICA */
    long ink;          /* pixels in the text color */
    unsigned color;    /* the text color used */
} HostDraw;

HostDraw DrawWithXmdFirst(void);
HostDraw DrawWithPlatformFirst(void);
HostDraw DrawWithPlatformAfter(void);
HostDraw DrawWithZnvFirstCxx(void);

/* RGB and ZNV_RGB of (r, g, b), and the background modes of both headers,
 * as the platform-first unit sees them. */
unsigned PlatformRgb(int r, int g, int b);
unsigned ZnvRgb(int r, int g, int b);
int PlatformModesMatch(void);

int FontDescSizeInC99(void);

#ifdef __cplusplus
}
#endif

#endif
