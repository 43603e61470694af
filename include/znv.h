/*
 * znv.h - public interface of the znv text-rendering library.
 *
 * A host creates a context, binds a device context or a block of its own
 * pixel memory to it, chooses a font by a loose description and draws text
 * at a point. Every glyph is a one-bit bitmap drawn in the text colour; no
 * background is ever painted.
 *
 * What catches hosts out, each said again where it applies below:
 *   - A frame buffer of W x H pixels is described as width = W - 1 and
 *     height = H + 1 (ZNV_TARGET_FOR_BUFFER does it).
 *   - Format 1 only sets bits, and no format paints a background: clear the
 *     buffer yourself before drawing.
 *   - Formats 16 and 32 store the COLORREF word as it is, 0x00BBGGRR: give
 *     the colour in the buffer's own channel order (for an SDL surface,
 *     SDL_MapRGB's value).
 *   - A negative font height stacks the later lines of a text upwards.
 *   - A step that carries the angle past 180 degrees comes back reflected
 *     (210 becomes -30), and a negative step does not simply turn back.
 *   - ZNV_EnumFonts reports nothing until a target is bound, and reports a
 *     font once for every script it has.
 *   - Text is in the process's ANSI code page, which is UTF-8 only where
 *     the process asks for it (a manifest on Windows, ZNV_ACTIVE_CODE_PAGE
 *     on Linux) or its locale has no other.
 *
 * Threads. The library starts no thread; every call does its work on the
 * calling thread and has finished it when it returns, and the last-error
 * codes it returns are that thread's. A context, its bound target and the
 * target's pixel memory belong to one thread at a time: contexts used on
 * different threads do not disturb each other, with one exception, font
 * creation (ZNV_CreateFont, and ZNV_DrwText, which makes a font), which
 * shares one slot across all contexts and must never run on two threads at
 * once. Each function below says which rule it follows ("Threads:").
 *
 * Record layouts are part of the interface. On 32-bit targets (Windows i686,
 * Linux i386) pointers and handles are 4 bytes and the layouts below are
 * exact. On 64-bit targets (Linux x86-64, Windows x64) pointers and handles
 * are 8 bytes:
 *   - ZNV_DeviceTarget keeps every offset and its 32 bytes (hdc fills 0..7);
 *   - ZNV_BitmapTarget keeps its named offsets (pixels at 48, 8 bytes);
 *   - ZNV_TextRequest grows to 32 bytes (text is 8 bytes, the rest moves by 4).
 * The checks at the end of this file pin those offsets at compile time.
 */
#ifndef ZNV_H
#define ZNV_H

#include <stddef.h>
#include <stdint.h>

/* Library version. */
#define ZNV_VERSION_MAJOR 0
#define ZNV_VERSION_MINOR 2
#define ZNV_VERSION_PATCH 0

/*
 * The Windows types that the exports take, and nothing else of the Windows
 * API, so the header sits beside any other (X11's Xmd.h has its own BOOL
 * and BYTE). Hosts that call the platform themselves include <windows.h>
 * (Windows) or <znvgdi.h> (Linux), before or after this header.
 */
#ifdef _WIN32
#ifndef _WINDEF_
/* Declared as <windows.h> declares them, so that it may still follow. The
 * two records stay incomplete until it does: a Windows host reads SIZE and
 * TEXTMETRICA fields with <windows.h> included. */
#ifdef NO_STRICT
typedef void *HDC;
#else
struct HDC__;
typedef struct HDC__ *HDC;
#endif
typedef unsigned long COLORREF;
#ifdef _WIN64
typedef long long LPARAM;
#else
typedef long LPARAM;
#endif
typedef struct tagSIZE SIZE;
typedef struct tagTEXTMETRICA TEXTMETRICA;
#ifndef CALLBACK
#define CALLBACK __stdcall
#endif
#endif /* _WINDEF_ */
#else
/* Shared with znvgdi.h, which defines the same types under the same guard. */
#ifndef ZNV_GDI_BASE_TYPES
#define ZNV_GDI_BASE_TYPES
#if defined(__i386__)
#define CALLBACK __attribute__((stdcall))
#else
#define CALLBACK
#endif
typedef struct HDC__ { int unused; } *HDC;
typedef uint32_t COLORREF;
typedef intptr_t LPARAM;
typedef struct tagSIZE { int32_t cx; int32_t cy; } SIZE;
typedef struct tagTEXTMETRICA {
    int32_t tmHeight;
    int32_t tmAscent;
    int32_t tmDescent;
    int32_t tmInternalLeading;
    int32_t tmExternalLeading;
    int32_t tmAveCharWidth;
    int32_t tmMaxCharWidth;
    int32_t tmWeight;
    int32_t tmOverhang;
    int32_t tmDigitizedAspectX;
    int32_t tmDigitizedAspectY;
    unsigned char tmFirstChar;
    unsigned char tmLastChar;
    unsigned char tmDefaultChar;
    unsigned char tmBreakChar;
    unsigned char tmItalic;
    unsigned char tmUnderlined;
    unsigned char tmStruckOut;
    unsigned char tmPitchAndFamily;
    unsigned char tmCharSet;
} TEXTMETRICA;
#endif /* ZNV_GDI_BASE_TYPES */
#endif

/* A COLORREF (0x00BBGGRR) from red, green and blue, and the two background
 * modes, for hosts that use nothing else of the Windows API. */
#define ZNV_RGB(r, g, b) \
    ((COLORREF)((uint32_t)(uint8_t)(r) | ((uint32_t)(uint8_t)(g) << 8) | ((uint32_t)(uint8_t)(b) << 16)))
#define ZNV_TRANSPARENT 1
#define ZNV_OPAQUE 2

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ZNV_BUILDING_LIBRARY) && !defined(_WIN32)
#define ZNV_API __attribute__((visibility("default")))
#else
#define ZNV_API
#endif

/* Opaque rendering context, made by ZNV_Initialize, ended by ZNV_Release. */
typedef struct ZNV_Context ZNV_Context;

/* Axis orientation codes: bit 0 mirrors x, bit 1 flips y. */
enum {
    ZNV_ORIENT_NORMAL = 0,
    ZNV_ORIENT_MIRROR_X = 1,
    ZNV_ORIENT_FLIP_Y = 2,
    ZNV_ORIENT_MIRROR_X_FLIP_Y = 3
};

/* Text direction codes of ZNV_TextRequest.direction. */
enum {
    ZNV_DIR_LEFT_TO_RIGHT = 0,
    ZNV_DIR_RIGHT_TO_LEFT = 1,
    ZNV_DIR_VERTICAL = 2,
    ZNV_DIR_VERTICAL_REVERSED = 3
};

/* Pixel format codes of ZNV_BitmapTarget.format. Only ink is written: no
 * format clears a pixel, so the host clears its buffer between frames. */
enum {
    ZNV_FORMAT_1BPP = 1,   /* 1 bit a pixel, most significant bit leftmost;
                              ink sets its bit, whatever the colour, and
                              other bits are never cleared */
    ZNV_FORMAT_8BPP = 2,   /* 1 byte a pixel: colour bits 0-7 (the red byte),
                              so an 8-bit palette index is ZNV_RGB(index, 0, 0) */
    ZNV_FORMAT_24BPP = 4,  /* 3 bytes a pixel: blue, green, red */
    ZNV_FORMAT_32BPP_ALT = 16, /* written exactly as code 32 */
    ZNV_FORMAT_32BPP = 32  /* the COLORREF word as it is (0x00BBGGRR) a pixel:
                              for an ARGB or XRGB buffer pass the colour in
                              that order, e.g. 0x00RRGGBB, not ZNV_RGB */
};

/* A device context of the host's own; pixels go to it through SetPixel.
 *
 * angle and rotationStep (both targets): before every draw a nonzero step
 * is added to the angle in degrees. A negative angle -u counts as 180 + u
 * degrees, 360 is taken off a sum of 360 or more, and a sum past 180
 * degrees comes back reflected: 180 + x degrees becomes -x. So a step of
 * 30 degrees from 0 gives 30, 60, ... 180, then -30, -60, ... -180, then
 * 30 again: past 180 the text jumps and turns the other way. A negative step -u
 * steps by 180 + u degrees (-0.1 gives -0.1, 0.2, -0.3, 0.4, ...). The
 * stepped angle is written back into the target at every draw. A step of
 * exactly 0.0 leaves the angle as it is. */
typedef struct ZNV_DeviceTarget {
    HDC hdc;                 /* 0 */
#if UINTPTR_MAX == 0xFFFFFFFFu
    uint32_t reserved0;      /* 4 */
#endif
    double angle;            /* 8: glyph rotation in radians, stepped per draw */
    int32_t orientation;     /* 16: axis orientation code 0..3 */
    uint32_t reserved1;      /* 20 */
    double rotationStep;     /* 24: radians added to angle at every draw */
} ZNV_DeviceTarget;

/* A block of the host's pixel memory. The library reads bytes 0..51 (0..55
 * on 64-bit) and writes only the pixels and angle. width and height are
 * bounds, not sizes: a W x H buffer is width = W - 1, height = H + 1
 * (ZNV_TARGET_FOR_BUFFER below). */
typedef struct ZNV_BitmapTarget {
    int32_t format;          /* 0: pixel format code */
    int32_t width;           /* 4: columns 0..width (inclusive) receive pixels */
    int32_t height;          /* 8: rows 0..height-2 receive pixels */
    uint32_t reserved0;      /* 12 */
    int32_t stride;          /* 16: bytes a row (codes 1, 2, 4), words (16, 32) */
    uint32_t reserved1;      /* 20 */
    double angle;            /* 24: glyph rotation in radians */
    double rotationStep;     /* 32: radians added to angle at every draw */
    int32_t orientation;     /* 40: axis orientation code 0..3 */
    uint32_t reserved2;      /* 44 */
    void *pixels;            /* 48: row 0; row r starts r * stride units on */
} ZNV_BitmapTarget;

/* Describes a buffer of W x H pixels, `rowStride` units a row (bytes for
 * formats 1, 2 and 4; 32-bit pixels for 16 and 32). The library writes
 * columns 0 to `width` and rows 0 to `height` - 2, so such a buffer is
 * width = W - 1 and height = H + 1. Sets these five fields only: clear the
 * record first (angle, step and orientation).
 *
 *     uint32_t pixels[240 * 320];
 *     ZNV_BitmapTarget target = {0};
 *     ZNV_TARGET_FOR_BUFFER(target, ZNV_FORMAT_32BPP, pixels, 320, 240, 320);
 */
#define ZNV_TARGET_FOR_BUFFER(target, pixelFormat, buffer, W, H, rowStride) \
    do {                                                                     \
        (target).format = (pixelFormat);                                     \
        (target).width = (int32_t)(W) - 1;                                   \
        (target).height = (int32_t)(H) + 1;                                  \
        (target).stride = (int32_t)(rowStride);                              \
        (target).pixels = (buffer);                                          \
    } while (0)

/* A font request, and the record handed to a ZNV_EnumFonts callback.
 * height > 0 is the cell height, < 0 the em height (both in pixels), and
 * its sign is also the line pitch: with a negative height the second line
 * of a text goes above the first, not below it. Style words in faceName
 * ("bold", "italic") choose among a family's faces; the glyphs are bold or
 * slanted only with weight 700 or italic set. */
typedef struct ZNV_FontDesc {
    int32_t height;          /* 0: CreateFontA height; see above */
    int32_t width;           /* 4: average character width */
    int32_t weight;          /* 8 */
    int32_t escapement;      /* 12: tenths of a degree */
    int32_t orientation;     /* 16: tenths of a degree */
    uint32_t reserved[2];    /* 20 */
    int32_t italic;          /* 28: nonzero is on */
    int32_t underline;       /* 32 */
    int32_t strikeOut;       /* 36 */
    char faceName[64];       /* 40: face text with optional style words */
} ZNV_FontDesc;

/* One text to draw. `length` is the byte count of `text` before its NUL.
 * The text is in the process's ANSI code page (GetACP(): on Linux the
 * locale's, as wine picks it, so 1252 for en_US.UTF-8, 1250 for
 * pl_PL.UTF-8 and 932 for ja_JP.UTF-8). Where that is UTF-8 (65001: a
 * manifest's activeCodePage on Windows, ZNV_ACTIVE_CODE_PAGE=UTF-8 or a
 * locale without another code page on Linux) the text is UTF-8, any
 * language in one string, an ill-formed stretch drawn as one U+FFFD;
 * otherwise convert UTF-8 first, as docs/api.md shows (MultiByteToWideChar
 * with CP_UTF8, then WideCharToMultiByte with CP_ACP). */
typedef struct ZNV_TextRequest {
    const char *text;        /* 0: ANSI code page text (UTF-8 under 65001); CR, LF break */
    int32_t length;          /* 4 (8 on 64-bit) */
    COLORREF bkColor;        /* 8: set by ZNV_DrwText only */
    int32_t bkMode;          /* 12: ZNV_TRANSPARENT 1, ZNV_OPAQUE 2; ZNV_DrwText only */
    COLORREF textColor;      /* 16: set by ZNV_DrwText only */
    int32_t direction;       /* 20: text direction code 0..3 */
} ZNV_TextRequest;

/* Host callback of ZNV_EnumFonts: one freshly filled description a font,
 * valid only until the callback returns. The result is ignored. */
typedef int (CALLBACK *ZNV_FontEnumProc)(ZNV_FontDesc *font, LPARAM userValue);

ZNV_API ZNV_Context *ZNV_Initialize(void);
/* Creates a context and its catalog of installed Western and Symbol
 * TrueType faces. Returns null only when memory runs out.
 * Threads: any thread, while other threads use their own contexts; the new
 * context belongs to the calling thread. */

ZNV_API uint8_t ZNV_SetDevice(ZNV_Context *context, ZNV_DeviceTarget *device,
                              uint32_t unused1, ZNV_BitmapTarget *bitmap,
                              uint32_t unused2);
/* Binds a frame-buffer target (it wins when both are given; the library then
 * makes its own memory DC) or a device target. The target is borrowed until
 * another is bound or the context released. 0 success, 1 failure.
 * Threads: the context's thread; the target then belongs to it too. */

ZNV_API uint8_t ZNV_Release(ZNV_Context *context);
/* Deletes the context's memory DC and font and frees it. 0, or 1 for null.
 * Threads: the context's thread, with no other call on the context after it. */

ZNV_API int32_t ZNV_GetBkColor(ZNV_Context *context);
/* Background colour of the active DC; 0 on failure, -1 for a null context.
 * Threads: the context's thread (so for every attribute call below). */

ZNV_API int32_t ZNV_SetBkColor(ZNV_Context *context, COLORREF color);
/* Sets the background colour; returns the previous one (0 on failure).
 * Threads: the context's thread. */

ZNV_API int32_t ZNV_GetBkMode(ZNV_Context *context);
/* Background mode of the active DC (ZNV_TRANSPARENT 1, ZNV_OPAQUE 2), 0 on
 * failure. Threads: the context's thread. */

ZNV_API int32_t ZNV_SetBkMode(ZNV_Context *context, int32_t mode);
/* Sets the background mode; returns the previous one (0 on failure).
 * Threads: the context's thread. */

ZNV_API int32_t ZNV_GetTextColor(ZNV_Context *context);
/* Text colour of the active DC; 0 on failure. Threads: the context's thread. */

ZNV_API int32_t ZNV_SetTextColor(ZNV_Context *context, COLORREF color);
/* Sets the text colour; returns the previous one, the last-error code when
 * the platform fails, 0 with no active DC. Threads: the context's thread. */

ZNV_API int32_t ZNV_GetCharWidth(ZNV_Context *context, uint32_t code,
                                 int32_t *width);
/* Width of one character in the current font; 0 success, else the
 * last-error code. Threads: the context's thread. */

ZNV_API int32_t ZNV_GetTextMetrics(ZNV_Context *context, TEXTMETRICA *metrics);
/* Metrics of the current font; 0 success, else the last-error code.
 * Threads: the context's thread. */

ZNV_API int32_t ZNV_GetTextExtent(ZNV_Context *context, const char *string,
                                  SIZE *extent);
/* Widest line and total height of a multi-line string (CR, LF, CR LF and
 * LF CR break lines). 0 success, -1 null context, else the last-error code.
 * Threads: the context's thread. */

ZNV_API int32_t ZNV_CreateFont(ZNV_Context *context, ZNV_FontDesc *description);
/* Matches the loose face text against the catalog (rewriting faceName to
 * the matched face), creates the font and selects it into the active DC.
 * 0 selected, 1 created but not selected, -1 null argument, else the
 * last-error code.
 * Threads: the context's thread, and never while another thread creates a
 * font (here or in ZNV_DrwText), even in another context. */

ZNV_API int32_t ZNV_EnumFonts(ZNV_Context *context, const char *face,
                              ZNV_FontEnumProc callback, LPARAM userValue);
/* Reports every installed TrueType font (face null) or the fonts of one
 * face to the callback. A font comes once for every script (charset) it
 * has, so the same description arrives several times: keep the distinct
 * ones for a font list. Nothing is
 * reported until a target is bound (the platform enumerates on the active
 * DC). 0, -1 for a null context, or 8 (ERROR_NOT_ENOUGH_MEMORY) when memory
 * ran out before every font was reported.
 * Threads: the context's thread; the callback runs on it, inside the call. */

ZNV_API int32_t ZNV_ExtTextOut(ZNV_Context *context, int32_t x, int32_t y,
                               const ZNV_TextRequest *request,
                               const ZNV_FontDesc *description);
/* Draws the request at (x, y) with the current font and text colour of the
 * active DC; steps the target's angle. 0, or -1 for a null context.
 * Threads: the context's thread, which owns the target's angle and pixel
 * memory for the call; other contexts may draw on other threads meanwhile. */

ZNV_API int32_t ZNV_DrwText(const ZNV_TextRequest *request, int32_t x,
                            int32_t y, ZNV_Context *context,
                            ZNV_FontDesc *description);
/* Creates the font, sets the request's colours and mode, draws.
 * 0 when drawn, 1 otherwise.
 * Threads: as ZNV_CreateFont, since it creates a font: the context's
 * thread, and never while another thread creates a font. */

ZNV_API int32_t ZNV_DrwRestrictedText(const ZNV_TextRequest *request,
                                      int32_t x, int32_t y,
                                      ZNV_Context *context,
                                      ZNV_FontDesc *description);
/* The same entry point as ZNV_DrwText under a second name.
 * Threads: as ZNV_DrwText. */

#ifdef __cplusplus
}
#endif

/* Layout checks. Before C11 (and in MSVC's default C) a negative array
 * size stands in for _Static_assert. */
#if defined(__cplusplus)
#define ZNV_STATIC_ASSERT(c, m) static_assert(c, m)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define ZNV_STATIC_ASSERT(c, m) _Static_assert(c, m)
#else
#define ZNV_STATIC_ASSERT_NAME2(line) znv_layout_check_##line
#define ZNV_STATIC_ASSERT_NAME(line) ZNV_STATIC_ASSERT_NAME2(line)
#define ZNV_STATIC_ASSERT(c, m) typedef char ZNV_STATIC_ASSERT_NAME(__LINE__)[(c) ? 1 : -1]
#endif

ZNV_STATIC_ASSERT(offsetof(ZNV_DeviceTarget, hdc) == 0, "hdc");
ZNV_STATIC_ASSERT(offsetof(ZNV_DeviceTarget, angle) == 8, "angle");
ZNV_STATIC_ASSERT(offsetof(ZNV_DeviceTarget, orientation) == 16, "orientation");
ZNV_STATIC_ASSERT(offsetof(ZNV_DeviceTarget, rotationStep) == 24, "rotationStep");
ZNV_STATIC_ASSERT(sizeof(ZNV_DeviceTarget) == 32, "ZNV_DeviceTarget size");

ZNV_STATIC_ASSERT(offsetof(ZNV_BitmapTarget, format) == 0, "format");
ZNV_STATIC_ASSERT(offsetof(ZNV_BitmapTarget, width) == 4, "width");
ZNV_STATIC_ASSERT(offsetof(ZNV_BitmapTarget, height) == 8, "height");
ZNV_STATIC_ASSERT(offsetof(ZNV_BitmapTarget, stride) == 16, "stride");
ZNV_STATIC_ASSERT(offsetof(ZNV_BitmapTarget, angle) == 24, "angle");
ZNV_STATIC_ASSERT(offsetof(ZNV_BitmapTarget, rotationStep) == 32, "rotationStep");
ZNV_STATIC_ASSERT(offsetof(ZNV_BitmapTarget, orientation) == 40, "orientation");
ZNV_STATIC_ASSERT(offsetof(ZNV_BitmapTarget, pixels) == 48, "pixels");

ZNV_STATIC_ASSERT(offsetof(ZNV_FontDesc, height) == 0, "height");
ZNV_STATIC_ASSERT(offsetof(ZNV_FontDesc, width) == 4, "width");
ZNV_STATIC_ASSERT(offsetof(ZNV_FontDesc, weight) == 8, "weight");
ZNV_STATIC_ASSERT(offsetof(ZNV_FontDesc, escapement) == 12, "escapement");
ZNV_STATIC_ASSERT(offsetof(ZNV_FontDesc, orientation) == 16, "orientation");
ZNV_STATIC_ASSERT(offsetof(ZNV_FontDesc, italic) == 28, "italic");
ZNV_STATIC_ASSERT(offsetof(ZNV_FontDesc, underline) == 32, "underline");
ZNV_STATIC_ASSERT(offsetof(ZNV_FontDesc, strikeOut) == 36, "strikeOut");
ZNV_STATIC_ASSERT(offsetof(ZNV_FontDesc, faceName) == 40, "faceName");
ZNV_STATIC_ASSERT(sizeof(ZNV_FontDesc) == 104, "ZNV_FontDesc size");

#if UINTPTR_MAX == 0xFFFFFFFFu
ZNV_STATIC_ASSERT(sizeof(HDC) == 4, "32-bit handles");
ZNV_STATIC_ASSERT(offsetof(ZNV_BitmapTarget, pixels) + sizeof(void *) == 52, "pixels ends at 52");
ZNV_STATIC_ASSERT(offsetof(ZNV_TextRequest, text) == 0, "text");
ZNV_STATIC_ASSERT(offsetof(ZNV_TextRequest, length) == 4, "length");
ZNV_STATIC_ASSERT(offsetof(ZNV_TextRequest, bkColor) == 8, "bkColor");
ZNV_STATIC_ASSERT(offsetof(ZNV_TextRequest, bkMode) == 12, "bkMode");
ZNV_STATIC_ASSERT(offsetof(ZNV_TextRequest, textColor) == 16, "textColor");
ZNV_STATIC_ASSERT(offsetof(ZNV_TextRequest, direction) == 20, "direction");
ZNV_STATIC_ASSERT(sizeof(ZNV_TextRequest) == 24, "ZNV_TextRequest size");
#else
ZNV_STATIC_ASSERT(sizeof(HDC) == 8, "64-bit handles");
ZNV_STATIC_ASSERT(offsetof(ZNV_TextRequest, length) == 8, "length");
ZNV_STATIC_ASSERT(offsetof(ZNV_TextRequest, bkColor) == 12, "bkColor");
ZNV_STATIC_ASSERT(offsetof(ZNV_TextRequest, bkMode) == 16, "bkMode");
ZNV_STATIC_ASSERT(offsetof(ZNV_TextRequest, textColor) == 20, "textColor");
ZNV_STATIC_ASSERT(offsetof(ZNV_TextRequest, direction) == 24, "direction");
ZNV_STATIC_ASSERT(sizeof(ZNV_TextRequest) == 32, "ZNV_TextRequest size");
#endif
#undef ZNV_STATIC_ASSERT
#undef ZNV_STATIC_ASSERT_NAME
#undef ZNV_STATIC_ASSERT_NAME2

#endif /* ZNV_H */
