// bitmap.cpp - DIB sections and device-dependent bitmaps.
#include "objects.h"

#include <cstring>
#include <limits>
#include <new>

using namespace znvgdi;

namespace {

constexpr UINT kDibPalColors = 1;
constexpr DWORD kBiBitfields = 3;
constexpr int kDefaultBitmap = 20;  // the stock index of a new DC's bitmap

bool IsDIBDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Bytes a row, DWORD aligned; 0 when the size does not fit.
size_t RowBytes(LONG width, int bits)
{
    return ((size_t(width) * size_t(bits) + 31) / 32) * 4;
}

enum class Allocation { Done, TooLarge, NoMemory };

// Sets up the pixel memory (zeroed, as Windows gives it). A bitmap of 2 GiB
// or more is refused before any allocation.
Allocation AllocatePixels(BitmapObject &bitmap)
{
    size_t stride = RowBytes(bitmap.width, bitmap.bitCount);
    if (stride > size_t(std::numeric_limits<int>::max()) ||
        size_t(bitmap.height) > size_t(std::numeric_limits<int>::max()) / stride)
        return Allocation::TooLarge;
    bitmap.stride = int(stride);
    try {
        bitmap.storage.assign(stride * size_t(bitmap.height), 0);
    } catch (const std::bad_alloc &) {
        return Allocation::NoMemory;
    }
    bitmap.bits = bitmap.storage.data();
    return Allocation::Done;
}

// The channel masks of a 16- or 32-bit pixel when none are given: 5-5-5
// and 8-8-8.
void DefaultMasks(BitmapObject &bitmap)
{
    if (bitmap.bitCount == 16) {
        bitmap.masks[0] = 0x7C00;
        bitmap.masks[1] = 0x03E0;
        bitmap.masks[2] = 0x001F;
    } else if (bitmap.bitCount == 32) {
        bitmap.masks[0] = 0xFF0000;
        bitmap.masks[1] = 0x00FF00;
        bitmap.masks[2] = 0x0000FF;
    }
}

// An entry of the default palette (DIB_PAL_COLORS tables index it).
RGBQUAD DefaultPaletteEntry(WORD index)
{
    static const BYTE rgb[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
    };
    if (index >= 20)
        return RGBQUAD{0, 0, 0, 0};
    return RGBQUAD{rgb[index][2], rgb[index][1], rgb[index][0], 0};
}

// The colors of a device-dependent bitmap of 4 or 8 bits: the sixteen of
// the VGA palette (the rest black).
void DefaultPalette(BitmapObject &bitmap)
{
    static const RGBQUAD vga[16] = {
        {0, 0, 0, 0},     {0, 0, 128, 0},     {0, 128, 0, 0},     {0, 128, 128, 0},   {128, 0, 0, 0}, {128, 0, 128, 0},
        {128, 128, 0, 0}, {192, 192, 192, 0}, {128, 128, 128, 0}, {0, 0, 255, 0},     {0, 255, 0, 0}, {0, 255, 255, 0},
        {255, 0, 0, 0},   {255, 0, 255, 0},   {255, 255, 0, 0},   {255, 255, 255, 0},
    };
    if (bitmap.bitCount == 1) {
        bitmap.palette = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    } else if (bitmap.bitCount <= 8) {
        bitmap.palette.assign(size_t(1) << bitmap.bitCount, RGBQUAD{0, 0, 0, 0});
        std::memcpy(bitmap.palette.data(), vga, sizeof vga);
    }
}

}  // namespace

extern "C" {

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO *info, UINT usage, void **bits, HANDLE section, DWORD offset)
try {
    (void)offset;
    if (bits)
        *bits = nullptr;
    // Windows (wine) ignores the DC and sets no error code for a bad header.
    (void)hdc;
    if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || usage > kDibPalColors || section)
        return nullptr;
    const BITMAPINFOHEADER &header = info->bmiHeader;
    bool bitfields = header.biCompression == kBiBitfields && (header.biBitCount == 16 || header.biBitCount == 32);
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == std::numeric_limits<LONG>::min() ||
        header.biPlanes != 1 || !IsDIBDepth(header.biBitCount) || (header.biCompression != BI_RGB && !bitfields))
        return nullptr;
    DWORD masks[3] = {0, 0, 0};
    if (bitfields) {
        // Right after a plain header, or inside a longer one: both at byte 40.
        std::memcpy(masks, reinterpret_cast<const uint8_t *>(info) + sizeof(BITMAPINFOHEADER), sizeof masks);
        if (!masks[0] || !masks[1] || !masks[2])
            return nullptr;
    }
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->width = header.biWidth;
    bitmap->height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    bitmap->bottomUp = header.biHeight > 0;
    bitmap->bitCount = header.biBitCount;
    bitmap->isDIB = true;
    DefaultMasks(*bitmap);
    if (bitfields)
        std::memcpy(bitmap->masks, masks, sizeof masks);
    if (header.biBitCount <= 8) {
        size_t colors = size_t(1) << header.biBitCount;
        size_t given = header.biClrUsed && header.biClrUsed < colors ? header.biClrUsed : colors;
        bitmap->palette.assign(colors, RGBQUAD{0, 0, 0, 0});
        if (usage == kDibPalColors) {
            // The color table holds WORD indices into the default palette.
            const WORD *indices = reinterpret_cast<const WORD *>(info->bmiColors);
            for (size_t i = 0; i < given; ++i)
                bitmap->palette[i] = DefaultPaletteEntry(indices[i]);
        } else {
            std::memcpy(bitmap->palette.data(), info->bmiColors, given * sizeof(RGBQUAD));
        }
    }
    if (AllocatePixels(*bitmap) != Allocation::Done)
        return nullptr;
    HBITMAP handle = static_cast<HBITMAP>(AddObject(bitmap));
    if (handle && bits)
        *bits = bitmap->bits;
    return handle;
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void *bits)
try {
    if (planes != 1 || bitCount > 32) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An empty bitmap is the stock 1x1 monochrome one, as on Windows.
    if (width == 0 || height == 0)
        return static_cast<HBITMAP>(GetStockObject(kDefaultBitmap));
    // Wine takes a negative size as its magnitude.
    if (width == std::numeric_limits<int>::min() || height == std::numeric_limits<int>::min()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    width = width < 0 ? -width : width;
    height = height < 0 ? -height : height;
    auto bitmap = std::make_shared<BitmapObject>();
    // Depths between the supported ones round up, and 0 is 4, as in wine.
    static const int depths[] = {4, 1, 4, 4, 4, 8, 8, 8, 8};
    int depth = bitCount <= 8 ? depths[bitCount] : bitCount <= 16 ? 16 : bitCount <= 24 ? 24 : 32;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitCount = depth;
    DefaultPalette(*bitmap);
    DefaultMasks(*bitmap);
    switch (AllocatePixels(*bitmap)) {
    case Allocation::Done: break;
    case Allocation::TooLarge: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    case Allocation::NoMemory: SetLastError(ERROR_NOT_ENOUGH_MEMORY); return nullptr;
    }
    if (bits) {
        // The caller's rows are WORD aligned.
        size_t source = ((size_t(width) * size_t(depth) + 15) / 16) * 2;
        for (int y = 0; y < height; ++y)
            std::memcpy(bitmap->rowOf(y), static_cast<const uint8_t *>(bits) + source * size_t(y), source);
    }
    return static_cast<HBITMAP>(AddObject(bitmap));
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

}  // extern "C"
