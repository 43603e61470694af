/*
 * znvgdi.h - the graphics, kernel and C-runtime calls that znv uses, under
 * their Windows names, types and meanings, for systems other than Windows.
 *
 * The library and its hosts include this header where Windows code would
 * include <windows.h>, <string.h> and <mbstring.h>, so one source builds on
 * both systems. Only the subset that znv and a simple host need is here.
 * Fonts come from fontconfig and are rasterised with FreeType.
 */
#ifndef ZNVGDI_H
#define ZNVGDI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ZNVGDI_BUILDING) && !defined(_WIN32)
/* Hosts see the macro as empty. While the library itself is built, it keeps the calls exported
   even if the compiler is told to hide symbols by default. */
#define ZNVGDI_API __attribute__((visibility("default")))
#else
#define ZNVGDI_API
#endif

/* The types that znv.h declares too, under the same guard, so that the two
 * headers may come in either order. Keep both copies alike. */
#ifndef ZNV_GDI_BASE_TYPES
#define ZNV_GDI_BASE_TYPES
#if defined(__i386__)
/* On 32-bit x86 the called function pops its own arguments under stdcall, so a callback defined
   without CALLBACK would leave the stack unbalanced. */
#define CALLBACK __attribute__((stdcall))
#else
#define CALLBACK
#endif
typedef struct HDC__ { int unused; } *HDC;
typedef uint32_t COLORREF;
typedef intptr_t LPARAM;
/* This guarded block uses the stdint types, not LONG or BYTE, because those names are declared
   further down and outside the guard. */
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

#if defined(__i386__)
#define WINAPI __attribute__((stdcall))
#else
#define WINAPI
#endif
#define APIENTRY WINAPI
#define CONST const

/* Basic types, with the widths of the Windows ABI (LONG is 32 bits). */
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
/* Linux's 64-bit unsigned long would widen every record that holds a DWORD, hence the fixed-width
   type. */
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int INT;
typedef unsigned int UINT;
typedef short SHORT;
typedef char CHAR;
/* A UTF-16 unit, unlike Linux's 32-bit wchar_t, so L"" literals do not fit it. A character above
   U+FFFF takes two units. */
typedef uint16_t WCHAR;
typedef void VOID;
typedef void *LPVOID;
typedef const void *LPCVOID;
typedef CHAR *LPSTR;
typedef const CHAR *LPCSTR;
typedef WCHAR *LPWSTR;
typedef const WCHAR *LPCWSTR;
typedef BOOL *LPBOOL;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LRESULT;
typedef DWORD *LPDWORD;
typedef LONG *LPLONG;
typedef INT *LPINT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/* Handles are opaque, typed pointers whose values index a handle table. */
#define ZNVGDI_HANDLE(name) typedef struct name##__ { int unused; } *name
/* Typed handles convert to these void pointers by themselves. In C++ the way back needs a cast, as
   when the font returned by SelectObject is kept as an HFONT. */
typedef void *HANDLE;
typedef void *HGDIOBJ;
ZNVGDI_HANDLE(HFONT);
ZNVGDI_HANDLE(HBITMAP);
ZNVGDI_HANDLE(HBRUSH);
ZNVGDI_HANDLE(HPEN);
ZNVGDI_HANDLE(HPALETTE);
ZNVGDI_HANDLE(HINSTANCE);
typedef HINSTANCE HMODULE;
#undef ZNVGDI_HANDLE

/* Records. */
typedef struct tagPOINT { LONG x; LONG y; } POINT, *LPPOINT;
typedef SIZE *LPSIZE, *PSIZE;
typedef struct tagRECT { LONG left; LONG top; LONG right; LONG bottom; } RECT, *LPRECT;

/* A 16.16 number: value is the signed whole part and fract counts 65536ths upward from it. Minus
   one half is therefore value -1 with fract 0x8000, which FixedOf joins to 0xFFFF8000. */
typedef struct _FIXED { WORD fract; SHORT value; } FIXED;
/* MakeGlyph hands these to FreeType with eM12 and eM21 exchanged, so x' = eM11 * x + eM21 * y and
   y' = eM12 * x + eM22 * y. The identity needs value 1 in eM11 and eM22; a zeroed record is not
   the identity. */
typedef struct _MAT2 { FIXED eM11; FIXED eM12; FIXED eM21; FIXED eM22; } MAT2, *LPMAT2;

/* The black box is in pixels and fixes the row size of a GGO_BITMAP: (gmBlackBoxX + 31) / 32 * 4
   bytes, so 33 pixels take 8 bytes. The origin is the box's top left corner, with y counted upward
   from the baseline. */
typedef struct _GLYPHMETRICS {
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    POINT gmptGlyphOrigin;
    SHORT gmCellIncX;
    SHORT gmCellIncY;
} GLYPHMETRICS, *LPGLYPHMETRICS;

#define LF_FACESIZE 32
#define LF_FULLFACESIZE 64

/* The fields follow the order of CreateFontA's arguments. A negative lfHeight asks for the em
   height, a positive one for the cell height, which includes the internal leading. */
typedef struct tagLOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    /* The terminating null counts, so a name has at most 31 bytes, and fewer characters when some
       take two bytes. */
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *PLOGFONTA, *LPLOGFONTA;

typedef TEXTMETRICA *PTEXTMETRICA, *LPTEXTMETRICA;

/* Repeats TEXTMETRICA field by field so that a callback can read either record through a
   TEXTMETRICA pointer. The shared part is 11 * 4 + 9 = 53 bytes, padded to 56, where ntmFlags
   begins. Keep both in step. */
typedef struct tagNEWTEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
} NEWTEXTMETRICA, *LPNEWTEXTMETRICA;

/* A code page's character sizes (GetCPInfo): the longest character in
 * bytes, the default character, and the lead-byte ranges as pairs of
 * first and last byte, ended by a pair of zeros. */
typedef struct _cpinfo {
    UINT MaxCharSize;
    BYTE DefaultChar[2];
    /* Room for five ranges and the closing pair of zeros. Code page 932, for example, has 0x81,
       0x9F, 0xE0, 0xFC, 0, 0. */
    BYTE LeadByte[12];
} CPINFO, *LPCPINFO;

typedef struct tagFONTSIGNATURE { DWORD fsUsb[4]; DWORD fsCsb[2]; } FONTSIGNATURE;

typedef struct tagNEWTEXTMETRICEXA {
    NEWTEXTMETRICA ntmTm;
    FONTSIGNATURE ntmFontSig;
} NEWTEXTMETRICEXA;

/* elfLogFont must stay first: the callback receives a LOGFONTA pointer and casts it to this type
   to reach the names behind it. */
typedef struct tagENUMLOGFONTEXA {
    LOGFONTA elfLogFont;
    BYTE elfFullName[LF_FULLFACESIZE];
    BYTE elfStyle[LF_FACESIZE];
    BYTE elfScript[LF_FACESIZE];
} ENUMLOGFONTEXA, *LPENUMLOGFONTEXA;

typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP;

/* biSize holds the size of this header, 40 bytes. A positive biHeight means that the bottom row
   comes first in memory, a negative one that the top row does. */
typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER;

/* Blue comes first here, while a COLORREF has red in its lowest byte, so a pixel or palette entry
   cannot be copied from a COLORREF unchanged. */
typedef struct tagRGBQUAD { BYTE rgbBlue; BYTE rgbGreen; BYTE rgbRed; BYTE rgbReserved; } RGBQUAD;

/* bmiColors stands for a longer array. A 1-bit image has two colors, so its caller allocates room
   for one more RGBQUAD than sizeof(BITMAPINFO) gives. */
typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO;

/* Font enumeration callback: the font arrives as a LOGFONTA (EnumFontsA)
 * or an ENUMLOGFONTEXA (EnumFontFamiliesExA), its metrics as a TEXTMETRICA
 * or NEWTEXTMETRICEXA. */
typedef int (CALLBACK *OLDFONTENUMPROCA)(const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM);
/* Both enumeration calls share this type, so the compiler cannot tell which record a callback
   expects. A callback returns 0 to stop the enumeration. */
typedef OLDFONTENUMPROCA FONTENUMPROCA;

/* Values. */
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
/* These undo RGB: RGB(1, 2, 3) is 0x00030201, and the shifts by 0, 8 and 16 give back 1, 2 and 3.
   The BYTE casts drop the higher bits. */
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))

#define CLR_INVALID 0xFFFFFFFF
/* Keep results in a DWORD before comparing. Where long has 64 bits this constant is positive, and
   an int holding -1 would not equal it. */
#define GDI_ERROR 0xFFFFFFFFL
#define HGDI_ERROR ((HANDLE)(intptr_t)-1)

#define TRANSPARENT 1
#define OPAQUE 2

#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

/* The font's charset picks the code page in which GetGlyphOutlineA reads a code, so one two-byte
   code can mean different characters in two fonts. */
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define HANGEUL_CHARSET 129
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define OEM_CHARSET 255
#define JOHAB_CHARSET 130
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define VIETNAMESE_CHARSET 163
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238
#define RUSSIAN_CHARSET 204
#define MAC_CHARSET 77
#define BALTIC_CHARSET 186

#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

/* The sense is reversed: this bit is set for a font of variable pitch and clear for one of fixed
   pitch. */
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

#define NTM_ITALIC 0x00000001
#define NTM_BOLD 0x00000020
#define NTM_REGULAR 0x00000040
#define NTM_PS_OPENTYPE 0x00020000
#define NTM_TT_OPENTYPE 0x00040000

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

/* The formats are numbers to compare, not bits to test; GGO_GLYPH_INDEX alone is a flag.
   GetGlyphOutlineA masks it off first, so 0x81 is GGO_BITMAP by glyph index. */
#define GGO_METRICS 0
#define GGO_BITMAP 1
#define GGO_NATIVE 2
/* The gray formats take one byte a pixel in rows padded to 4 bytes: a box 10 pixels wide has rows
   of 12. */
#define GGO_GRAY2_BITMAP 4
#define GGO_GRAY4_BITMAP 5
#define GGO_GRAY8_BITMAP 6
/* The code is then the font's own glyph number and skips the code page. KeyOf sets the top bit of
   the cached code for it, which keeps glyph 0x41 (0x80000041) apart from character 0x41. */
#define GGO_GLYPH_INDEX 0x0080

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

#define WHITE_BRUSH 0
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define WHITE_PEN 6
#define BLACK_PEN 7
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

#define BI_RGB 0
#define DIB_RGB_COLORS 0

#define CP_ACP 0
#define CP_UTF8 65001
#define MAX_LEADBYTES 12
#define MAX_DEFAULTCHAR 2
/* Without this flag undecodable bytes become the code page's default character; with it the
   conversion fails, also for the bytes that CodePageTable marks as loose. */
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define ERROR_SUCCESS 0
#define ERROR_INVALID_FUNCTION 1
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_OUTOFMEMORY 14
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_INVALID_NAME 123
#define ERROR_NO_UNICODE_TRANSLATION 1113
#define ERROR_CAN_NOT_COMPLETE 1003
#define ERROR_ARITHMETIC_OVERFLOW 534

/* Device contexts and objects. */
ZNVGDI_API HDC WINAPI CreateCompatibleDC(HDC hdc);
ZNVGDI_API BOOL WINAPI DeleteDC(HDC hdc);
/* Returns the object selected before, which callers put back when done. The DC holds a shared
   reference to its font, and GetGlyphOutlineA copies it under the DC's lock so that it can draw
   after releasing the lock. */
ZNVGDI_API HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object);
ZNVGDI_API BOOL WINAPI DeleteObject(HGDIOBJ object);
ZNVGDI_API HGDIOBJ WINAPI GetStockObject(int index);
ZNVGDI_API HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type);
ZNVGDI_API DWORD WINAPI GetObjectType(HGDIOBJ object);
ZNVGDI_API int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
ZNVGDI_API HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO *info, UINT usage,
                                           void **bits, HANDLE section, DWORD offset);
/* Rows of the given bits are padded to 2 bytes, not to 4 as in a DIB: 10 pixels of 1 bit take 2
   bytes here and 4 there. */
ZNVGDI_API HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitCount,
                                       const void *bits);

/* Colors, modes and pixels. */
ZNVGDI_API COLORREF WINAPI GetBkColor(HDC hdc);
ZNVGDI_API COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);
ZNVGDI_API int WINAPI GetBkMode(HDC hdc);
ZNVGDI_API int WINAPI SetBkMode(HDC hdc, int mode);
ZNVGDI_API COLORREF WINAPI GetTextColor(HDC hdc);
ZNVGDI_API COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
ZNVGDI_API COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color);
ZNVGDI_API COLORREF WINAPI GetPixel(HDC hdc, int x, int y);

/* Fonts. */
ZNVGDI_API HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation,
                                    int weight, DWORD italic, DWORD underline, DWORD strikeOut,
                                    DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                                    DWORD quality, DWORD pitchAndFamily, LPCSTR face);
ZNVGDI_API HFONT WINAPI CreateFontIndirectA(const LOGFONTA *logFont);
ZNVGDI_API int WINAPI EnumFontFamiliesExA(HDC hdc, LPLOGFONTA logFont, FONTENUMPROCA proc,
                                          LPARAM lParam, DWORD flags);
ZNVGDI_API int WINAPI EnumFontsA(HDC hdc, LPCSTR face, FONTENUMPROCA proc, LPARAM lParam);
ZNVGDI_API int WINAPI GetTextFaceA(HDC hdc, int count, LPSTR face);
/* Font files of the process's own: every font created or enumerated after
 * the call sees the file's faces (a face already installed is not added
 * twice). Adding a file again counts; it is gone after as many removals
 * with the same flags. */
#define FR_PRIVATE 0x10
#define FR_NOT_ENUM 0x20
ZNVGDI_API int WINAPI AddFontResourceExA(LPCSTR name, DWORD flags, LPVOID reserved);
ZNVGDI_API BOOL WINAPI RemoveFontResourceExA(LPCSTR name, DWORD flags, LPVOID reserved);
ZNVGDI_API BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics);
/* The count is in bytes, so a two-byte character counts as 2. */
ZNVGDI_API BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR string, int count, LPSIZE size);
ZNVGDI_API BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR string, int count, LPSIZE size);
/* Both ends are included, so widths needs last - first + 1 entries: 26 for 'A' to 'Z'. */
ZNVGDI_API BOOL WINAPI GetCharWidthA(HDC hdc, UINT first, UINT last, LPINT widths);
ZNVGDI_API BOOL WINAPI GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths);
/* Called with size 0 or no buffer it returns the bytes needed, then a second call fetches them. A
   result of 0 is a glyph without pixels, and fetching that gives GDI_ERROR, as does a buffer that
   is too small. A null matrix is refused too. */
ZNVGDI_API DWORD WINAPI GetGlyphOutlineA(HDC hdc, UINT code, UINT format, LPGLYPHMETRICS metrics,
                                         DWORD size, LPVOID buffer, const MAT2 *matrix);
/* The wide forms take UTF-16 units: a code outside 0 to 0xFFFF, or either
 * half of a surrogate pair, gives the font's missing glyph, as wine does. */
ZNVGDI_API BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR string, int count, LPSIZE size);
ZNVGDI_API BOOL WINAPI GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT widths);
ZNVGDI_API DWORD WINAPI GetGlyphOutlineW(HDC hdc, UINT code, UINT format, LPGLYPHMETRICS metrics,
                                         DWORD size, LPVOID buffer, const MAT2 *matrix);

/* Kernel. */
ZNVGDI_API DWORD WINAPI GetLastError(void);
ZNVGDI_API void WINAPI SetLastError(DWORD code);
ZNVGDI_API DWORD WINAPI GetVersion(void);
ZNVGDI_API UINT WINAPI GetACP(void);
/* Some byte values serve both as lead and as trail bytes, so the answer holds for a byte known to
   start a character. Walk a string from its beginning. */
ZNVGDI_API BOOL WINAPI IsDBCSLeadByte(BYTE byte);
ZNVGDI_API BOOL WINAPI GetCPInfo(UINT codePage, LPCPINFO info);
ZNVGDI_API LPSTR WINAPI CharNextA(LPCSTR position);
ZNVGDI_API LPSTR WINAPI lstrcpyA(LPSTR destination, LPCSTR source);
ZNVGDI_API BOOL WINAPI DisableThreadLibraryCalls(HMODULE module);
/* A destinationCount of 0 asks for the length needed, and a sourceCount of -1 reads up to and
   including the null. CharacterOf passes the exact length and takes a result of 0 as no character. */
ZNVGDI_API int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceCount,
                                          LPWSTR destination, int destinationCount);
ZNVGDI_API int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceCount,
                                          LPSTR destination, int destinationCount,
                                          LPCSTR defaultChar, LPBOOL usedDefaultChar);

/* C runtime (multibyte functions follow the process's ANSI code page). */
ZNVGDI_API unsigned char *_mbsinc(const unsigned char *position);
ZNVGDI_API size_t _mbslen(const unsigned char *string);
/* Reverses in place, so the string must be writable. */
ZNVGDI_API char *_strrev(char *string);
ZNVGDI_API char *_strlwr(char *string);

#ifdef __cplusplus
}
#endif

#endif /* ZNVGDI_H */
