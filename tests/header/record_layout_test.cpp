// The host records' byte layout: each named field read back from a byte
// image at its stated offset and width, little-endian, on every build.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "znv.h"
#include "platform/platform.h"

// Pins the byte layout of the records a host passes in, so that a moved or resized field fails a
// test. ReadAt pulls a field out of a whole numbered record and FromBytes builds the same value
// from its offset alone; EXPECT_FIELD compares the two after checking offset and width. The last
// tests compare the sizes with fixed platform numbers and with what a C unit returns.
extern "C" int ZnvLayoutFromC(int which, int field);  // record_layout_c.c

namespace {

constexpr bool k32 = sizeof(void *) == 4;

// Writes a distinct byte at every offset, copies the image into a record
// and reads one field: it must hold exactly the bytes of its slot.
template <typename Record, typename Value>
Value ReadAt(Value Record::*field)
{
    unsigned char image[sizeof(Record)];
    for (size_t i = 0; i < sizeof image; ++i)
        image[i] = static_cast<unsigned char>(i + 1);
    Record r;
    memcpy(&r, image, sizeof r);
    return r.*field;
}

// Uses the numbering of ReadAt, so both loops must change together. A 4-byte value at offset 16
// gets the bytes 17, 18, 19, 20.
template <typename Value>
Value FromBytes(size_t offset)
{
    unsigned char bytes[sizeof(Value)];
    for (size_t i = 0; i < sizeof(Value); ++i)
        bytes[i] = static_cast<unsigned char>(offset + i + 1);
    Value v;
    memcpy(&v, bytes, sizeof v);
    return v;
}

// Offset 16, width 4 gives 0x14131211. The cast comes before the shift so that widths up to 8 fit,
// and offset + width must stay within 255 because the bytes are not masked.
uint64_t LittleEndian(size_t offset, size_t width)
{
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i)
        v |= static_cast<uint64_t>(offset + i + 1) << (8 * i);
    return v;
}

// Compares with memcmp because the patterns are arbitrary bits, which == on a double need not
// compare bit for bit.
#define EXPECT_FIELD(Record, field, offset, width)                                 \
    do {                                                                           \
        EXPECT_EQ(offsetof(Record, field), static_cast<size_t>(offset)) << #field; \
        EXPECT_EQ(sizeof(Record::field), static_cast<size_t>(width)) << #field;    \
        auto got = ReadAt(&Record::field);                                         \
        auto want = FromBytes<decltype(got)>(offset);                              \
        EXPECT_EQ(memcmp(&got, &want, sizeof got), 0) << #field;                   \
    } while (0)

TEST(Layout, DeviceTarget)
{
    // The total holds for both pointer widths: angle starts at 8 whether hdc takes 4 bytes or 8.
    EXPECT_EQ(sizeof(ZNV_DeviceTarget), 32u);
    EXPECT_FIELD(ZNV_DeviceTarget, hdc, 0, sizeof(void *));
    EXPECT_FIELD(ZNV_DeviceTarget, angle, 8, 8);
    EXPECT_FIELD(ZNV_DeviceTarget, orientation, 16, 4);
    EXPECT_FIELD(ZNV_DeviceTarget, rotationStep, 24, 8);
    static_assert(std::is_same<decltype(ZNV_DeviceTarget::angle), double>::value, "angle is a double");
    // The top byte is 0x14, so a signed field stays positive and the widening cast adds no sign
    // bits.
    EXPECT_EQ(static_cast<uint64_t>(ReadAt(&ZNV_DeviceTarget::orientation)), LittleEndian(16, 4));
}

TEST(Layout, BitmapTarget)
{
    EXPECT_FIELD(ZNV_BitmapTarget, format, 0, 4);
    EXPECT_FIELD(ZNV_BitmapTarget, width, 4, 4);
    EXPECT_FIELD(ZNV_BitmapTarget, height, 8, 4);
    EXPECT_FIELD(ZNV_BitmapTarget, stride, 16, 4);
    EXPECT_FIELD(ZNV_BitmapTarget, angle, 24, 8);
    EXPECT_FIELD(ZNV_BitmapTarget, rotationStep, 32, 8);
    EXPECT_FIELD(ZNV_BitmapTarget, orientation, 40, 4);
    EXPECT_FIELD(ZNV_BitmapTarget, pixels, 48, sizeof(void *));
    // Only a lower bound, 52 or 56 by pointer width, which leaves room for tail padding.
    EXPECT_GE(sizeof(ZNV_BitmapTarget), 48 + sizeof(void *));
    EXPECT_EQ(static_cast<uint64_t>(ReadAt(&ZNV_BitmapTarget::stride)), LittleEndian(16, 4));
}

TEST(Layout, FontDesc)
{
    EXPECT_EQ(sizeof(ZNV_FontDesc), 104u);
    EXPECT_FIELD(ZNV_FontDesc, height, 0, 4);
    EXPECT_FIELD(ZNV_FontDesc, width, 4, 4);
    EXPECT_FIELD(ZNV_FontDesc, weight, 8, 4);
    EXPECT_FIELD(ZNV_FontDesc, escapement, 12, 4);
    EXPECT_FIELD(ZNV_FontDesc, orientation, 16, 4);
    EXPECT_FIELD(ZNV_FontDesc, italic, 28, 4);
    EXPECT_FIELD(ZNV_FontDesc, underline, 32, 4);
    EXPECT_FIELD(ZNV_FontDesc, strikeOut, 36, 4);
    // An array cannot be returned by value, so ReadAt does not fit faceName and its 64 bytes are
    // compared in place below.
    EXPECT_EQ(offsetof(ZNV_FontDesc, faceName), 40u);
    EXPECT_EQ(sizeof(ZNV_FontDesc::faceName), 64u);
    unsigned char image[sizeof(ZNV_FontDesc)];
    for (size_t i = 0; i < sizeof image; ++i)
        image[i] = static_cast<unsigned char>(i + 1);
    ZNV_FontDesc d;
    memcpy(&d, image, sizeof d);
    EXPECT_EQ(memcmp(d.faceName, image + 40, 64), 0);
}

TEST(Layout, TextRequest)
{
    // 24 bytes with 4-byte pointers; the text pointer widens to 8 on 64-bit.
    const size_t p = sizeof(void *);
    // With 8-byte pointers direction ends at 28, and pointer alignment pads the record to 32.
    EXPECT_EQ(sizeof(ZNV_TextRequest), k32 ? 24u : 32u);
    EXPECT_FIELD(ZNV_TextRequest, text, 0, p);
    EXPECT_FIELD(ZNV_TextRequest, length, p, 4);
    EXPECT_FIELD(ZNV_TextRequest, bkColor, p + 4, 4);
    EXPECT_FIELD(ZNV_TextRequest, bkMode, p + 8, 4);
    EXPECT_FIELD(ZNV_TextRequest, textColor, p + 12, 4);
    EXPECT_FIELD(ZNV_TextRequest, direction, p + 16, 4);
}

TEST(Layout, PlatformRecordsHaveWindowsSizes)
{
    // Literal sizes catch a LONG that grows to 8 bytes on 64-bit Linux, which would make SIZE 16.
    EXPECT_EQ(sizeof(LOGFONTA), 60u);
    EXPECT_EQ(sizeof(GLYPHMETRICS), 20u);
    EXPECT_EQ(sizeof(TEXTMETRICA), 56u);
    EXPECT_EQ(sizeof(SIZE), 8u);
    EXPECT_EQ(sizeof(MAT2), 16u);
    EXPECT_EQ(sizeof(COLORREF), 4u);
}

TEST(Layout, CHostSeesTheSameLayout)
{
    // A C translation unit reports its own offsets and sizes.
    EXPECT_EQ(ZnvLayoutFromC(0, 0), static_cast<int>(sizeof(ZNV_DeviceTarget)));
    EXPECT_EQ(ZnvLayoutFromC(1, 0), static_cast<int>(sizeof(ZNV_BitmapTarget)));
    // Record 1, field 1 selects case 3 in the C switch; an unknown pair returns -1, which matches
    // no size or offset.
    EXPECT_EQ(ZnvLayoutFromC(1, 1), static_cast<int>(offsetof(ZNV_BitmapTarget, pixels)));
    EXPECT_EQ(ZnvLayoutFromC(2, 0), static_cast<int>(sizeof(ZNV_FontDesc)));
    EXPECT_EQ(ZnvLayoutFromC(2, 1), static_cast<int>(offsetof(ZNV_FontDesc, faceName)));
    EXPECT_EQ(ZnvLayoutFromC(3, 0), static_cast<int>(sizeof(ZNV_TextRequest)));
    EXPECT_EQ(ZnvLayoutFromC(3, 1), static_cast<int>(offsetof(ZNV_TextRequest, direction)));
}

// The enumeration callback is the platform's CALLBACK convention.
int CALLBACK Callback(ZNV_FontDesc *, LPARAM)
{
    return 1;
}
// On 32-bit Windows the calling convention is part of the pointer type, so a mismatch stops the
// build; Callback exists only for its type.
static_assert(std::is_same<ZNV_FontEnumProc, decltype(&Callback)>::value, "ZNV_FontEnumProc is CALLBACK");

}  // namespace
