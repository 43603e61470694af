// Handles, memory DCs, selection and deletion, as Windows gives them.
#include "support/dib.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Planted with SetLastError before a call, so that reading it back afterwards proves the call set
// no code of its own. Zero would not do, since a call that clears the last error would look the
// same as one that leaves it alone.
constexpr DWORD kUntouched = 0xDEAD;

TEST(NewDC, HoldsTheDefaultObjects)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_MEMDC));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    // 99 is no object type, so the answer is null and not some default object.
    EXPECT_EQ(GetCurrentObject(dc, 99), nullptr);

    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    EXPECT_EQ(GetObjectType(bitmap), DWORD(OBJ_BITMAP));
    BITMAP info;
    ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // One pixel of one bit still takes a whole WORD-aligned row, hence 2 bytes and not 1.
    EXPECT_EQ(info.bmWidthBytes, 2);
    // A device bitmap has no memory that the caller can reach, so bmBits is null. For a DIB
    // section the same field holds the pointer to its bits.
    EXPECT_EQ(info.bmBits, nullptr);

    // Every DC starts with the same stock bitmap; an empty CreateBitmap is it too.
    HDC other = CreateCompatibleDC(dc);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(GetCurrentObject(other, OBJ_BITMAP), bitmap);
    EXPECT_EQ(CreateBitmap(0, 0, 1, 1, nullptr), bitmap);
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(NewDC, ColorsAndModeDefaultsAndSetters)
{
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetBkColor(dc), COLORREF(0xFFFFFF));
    EXPECT_EQ(GetTextColor(dc), COLORREF(0));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);

    // Colors are kept as given, flags and all; each setter returns the previous value.
    EXPECT_EQ(SetBkColor(dc, 0x123456), COLORREF(0xFFFFFF));
    EXPECT_EQ(SetBkColor(dc, 0x01000005), COLORREF(0x123456));
    // CLR_INVALID is stored like any other color. The setter's next return value would then be
    // CLR_INVALID too, the same as its failure result, so only the last error can tell the two
    // apart.
    EXPECT_EQ(SetBkColor(dc, CLR_INVALID), COLORREF(0x01000005));
    EXPECT_EQ(GetBkColor(dc), COLORREF(CLR_INVALID));
    EXPECT_EQ(SetTextColor(dc, 0x654321), COLORREF(0));
    EXPECT_EQ(GetTextColor(dc), COLORREF(0x654321));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);

    // The two valid modes are TRANSPARENT (1) and OPAQUE (2), so 0 and 3 lie just outside the
    // range. A refused mode returns 0, which is never a previous mode, and the TRANSPARENT set
    // above has to survive each attempt.
    for (int mode : {0, 3, -1}) {
        SetLastError(kUntouched);
        EXPECT_EQ(SetBkMode(dc, mode), 0) << mode;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << mode;
        EXPECT_EQ(GetBkMode(dc), TRANSPARENT) << mode;
    }
    DeleteDC(dc);
}

// Each call on a handle that is not a live DC: its result, and the error
// code Windows leaves (kUntouched where it sets none).
TEST(Handles, BadDCsFailAsOnWindows)
{
    HDC deleted = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteDC(deleted));
    HBITMAP bitmap = MakeDib(2, 2, 32);
    HDC stale = CreateCompatibleDC(nullptr);
    DeleteDC(stale);
    // These DCs stay alive until the checks are over, so a slot that a dead handle once named can
    // hold a live DC while that handle is being tried.
    std::vector<HDC> reused;  // slots get reused; the old handle must stay dead
    for (int i = 0; i < 50; ++i)
        reused.push_back(CreateCompatibleDC(nullptr));

    struct Bad {
        const char *name;
        HDC hdc;
    } bads[] = {{"null", nullptr},
                {"never made", reinterpret_cast<HDC>(uintptr_t(0x12345678))},
                {"deleted", deleted},
                {"stale after reuse", stale},
                {"a bitmap", reinterpret_cast<HDC>(bitmap)}};
    HGDIOBJ brush = GetStockObject(WHITE_BRUSH);
    for (const Bad &bad : bads) {
        HDC h = bad.hdc;
        // A live object of another kind is always an invalid handle.
        const DWORD quiet = h == reinterpret_cast<HDC>(bitmap) ? DWORD(ERROR_INVALID_HANDLE) : kUntouched;
        // One finished call with what it gave and what it should give. Results are widened to 64
        // bits so that colors, BOOLs, modes and handles fit one list.
        struct Call {
            const char *what;
            uint64_t result, expected;
            DWORD error, expectedError;
        };
        // Plants the marker, makes the call and reads the error code straight after it. The call
        // has a statement of its own because the order in which function arguments are evaluated
        // is unspecified: inside make_pair, GetLastError could run first.
        auto run = [](auto f) {
            SetLastError(kUntouched);
            uint64_t r = uint64_t(f());
            return std::make_pair(r, GetLastError());
        };
        std::vector<Call> calls;
        // The call has already run by the time add is entered, since run(...) is its argument. The
        // calls therefore happen in the order listed, and add only stores the outcome for the loop
        // below.
        auto add = [&](const char *what, std::pair<uint64_t, DWORD> got, uint64_t expected, DWORD expectedError) {
            calls.push_back({what, got.first, expected, got.second, expectedError});
        };
        add("GetBkColor", run([&] { return GetBkColor(h); }), CLR_INVALID, ERROR_INVALID_HANDLE);
        add("SetBkColor", run([&] { return SetBkColor(h, 1); }), CLR_INVALID, ERROR_INVALID_HANDLE);
        // Failure gives 0 here, which is also the color black, where GetBkColor gives CLR_INVALID.
        // Only the error code shows that the handle was bad.
        add("GetTextColor", run([&] { return GetTextColor(h); }), 0, ERROR_INVALID_HANDLE);
        add("SetTextColor", run([&] { return SetTextColor(h, 1); }), CLR_INVALID, ERROR_INVALID_HANDLE);
        add("GetBkMode", run([&] { return GetBkMode(h); }), 0, ERROR_INVALID_HANDLE);
        add("SetBkMode", run([&] { return SetBkMode(h, OPAQUE); }), 0, ERROR_INVALID_HANDLE);
        add("SetPixel", run([&] { return SetPixel(h, 0, 0, 0); }), CLR_INVALID, ERROR_INVALID_HANDLE);
        // The calls checked against quiet leave the last error alone for a null or dead handle and
        // set ERROR_INVALID_HANDLE only for the live bitmap. The others set it for every bad
        // handle.
        add("GetPixel", run([&] { return GetPixel(h, 0, 0); }), CLR_INVALID, quiet);
        add("SelectObject", run([&] { return uintptr_t(SelectObject(h, brush)); }), 0, ERROR_INVALID_HANDLE);
        add("GetCurrentObject", run([&] { return uintptr_t(GetCurrentObject(h, OBJ_FONT)); }), 0, quiet);
        add("DeleteDC", run([&] { return DeleteDC(h); }), FALSE, ERROR_INVALID_HANDLE);
        // These three accept any kind of object, so the bitmap is a good handle to them.
        // DeleteObject would really delete it, and the calls after it would then meet a dead
        // handle.
        if (bad.hdc != reinterpret_cast<HDC>(bitmap)) {
            add("GetObjectType", run([&] { return GetObjectType(h); }), 0, ERROR_INVALID_HANDLE);
            add("DeleteObject", run([&] { return DeleteObject(h); }), FALSE, kUntouched);
            add("GetObjectA", run([&] { return GetObjectA(h, 0, nullptr); }), 0, kUntouched);
        }
        // Null is a valid argument here: it asks for a DC compatible with the screen, and the call
        // would succeed.
        if (h)
            add("CreateCompatibleDC", run([&] { return uintptr_t(CreateCompatibleDC(h)); }), 0, quiet);
        for (const Call &call : calls) {
            EXPECT_EQ(call.result, call.expected) << bad.name << ": " << call.what;
            EXPECT_EQ(call.error, call.expectedError) << bad.name << ": " << call.what;
        }
    }
    for (HDC dc : reused)
        DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(Handles, SelectObjectRefusesWhatADCCannotHold)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HDC other = CreateCompatibleDC(nullptr);
    HDC deleted = CreateCompatibleDC(nullptr);
    DeleteDC(deleted);
    // The DC itself, another live DC, a dead handle, null and a palette are all turned down
    // without an error code. A bitmap already held by another DC is refused differently, with
    // ERROR_INVALID_HANDLE.
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(nullptr), static_cast<HGDIOBJ>(dc), static_cast<HGDIOBJ>(other),
                           static_cast<HGDIOBJ>(deleted), GetStockObject(DEFAULT_PALETTE)}) {
        SetLastError(kUntouched);
        EXPECT_EQ(SelectObject(dc, object), nullptr) << object;
        EXPECT_EQ(GetLastError(), kUntouched) << object;
    }
    // Nothing changed.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    DeleteDC(other);
    DeleteDC(dc);
}

TEST(Handles, StockObjects)
{
    // Indices below, above and within the stock range: 9 is the gap between NULL_PEN (8) and
    // OEM_FIXED_FONT (10).
    for (int index : {-1, 9, 21, 1000})
        EXPECT_EQ(GetStockObject(index), nullptr) << index;
    struct {
        int index;
        DWORD type;
    } stock[] = {{WHITE_BRUSH, OBJ_BRUSH},
                 {BLACK_BRUSH, OBJ_BRUSH},
                 {NULL_BRUSH, OBJ_BRUSH},
                 {WHITE_PEN, OBJ_PEN},
                 {BLACK_PEN, OBJ_PEN}};
    for (const auto &s : stock) {
        HGDIOBJ object = GetStockObject(s.index);
        EXPECT_EQ(GetObjectType(object), s.type) << s.index;
        EXPECT_EQ(GetStockObject(s.index), object) << s.index;
        // Stock objects ignore deletion.
        EXPECT_TRUE(DeleteObject(object)) << s.index;
        EXPECT_EQ(GetObjectType(object), s.type) << s.index;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    // The default bitmap is not among the indices above, so it is taken from a new DC.
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(GetObjectType(bitmap), DWORD(OBJ_BITMAP));
    DeleteDC(dc);
}

TEST(Selection, ReturnsTheDisplacedObject)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ stockBitmap = GetCurrentObject(dc, OBJ_BITMAP);
    HBITMAP a = MakeDib(4, 4, 32);
    HBITMAP b = MakeDib(4, 4, 24);
    EXPECT_EQ(SelectObject(dc, a), stockBitmap);
    // The rule that a bitmap lives in one DC at a time does not count the DC that already holds
    // it, so selecting it again succeeds.
    EXPECT_EQ(SelectObject(dc, a), a);  // again: itself
    EXPECT_EQ(SelectObject(dc, b), a);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), b);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
    // With the stock bitmap back, neither a nor b is selected any more, and the deletions below
    // take effect at once instead of waiting.
    EXPECT_EQ(SelectObject(dc, stockBitmap), b);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(Selection, ABitmapLivesInOneDCAtATime)
{
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = MakeDib(3, 3, 32);
    HGDIOBJ stock = SelectObject(first, bitmap);
    ASSERT_NE(stock, nullptr);
    SetLastError(kUntouched);
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    // The stock bitmap goes into any number of DCs.
    EXPECT_EQ(SelectObject(second, stock), stock);
    // Deleting the DC frees the bitmap for another, and leaves it alive.
    EXPECT_TRUE(DeleteDC(first));
    EXPECT_EQ(GetObjectType(bitmap), DWORD(OBJ_BITMAP));
    EXPECT_EQ(SelectObject(second, bitmap), stock);
    // Deselected first, because a bitmap that is still selected would keep its type after
    // DeleteObject.
    SelectObject(second, stock);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(GetObjectType(bitmap), DWORD(0));
    DeleteDC(second);
}

TEST(Selection, DeletingASelectedBitmapWaitsForTheDeselection)
{
    HDC dc = CreateCompatibleDC(nullptr);
    void *bits = nullptr;
    HBITMAP bitmap = MakeDib(4, 4, 32, &bits);
    HGDIOBJ stock = SelectObject(dc, bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    // Still whole and in use.
    EXPECT_EQ(GetObjectType(bitmap), DWORD(OBJ_BITMAP));
    EXPECT_EQ(SetPixel(dc, 1, 1, 0x112233), COLORREF(0x112233));
    EXPECT_EQ(GetPixel(dc, 1, 1), COLORREF(0x112233));
    // Rows are 4 pixels of 4 bytes, so row 2, column 1 starts at byte 36. A 32-bit pixel is stored
    // blue, green, red, which puts red at byte 38, and red is the low byte of the COLORREF: 0x33.
    // This has to be read before the deselection below, which ends the bitmap.
    EXPECT_EQ(static_cast<uint8_t *>(bits)[(2 * 4 + 1) * 4 + 2], 0x33);  // bottom-up: y 1 is row 2 in memory
    // Deselected: gone.
    EXPECT_EQ(SelectObject(dc, stock), bitmap);
    // The deselection returned this handle even though the same call ended it, so code that saves
    // the result of SelectObject may be holding a dead handle.
    EXPECT_EQ(GetObjectType(bitmap), DWORD(0));
    EXPECT_FALSE(DeleteObject(bitmap));

    // Deleting the DC ends a bitmap whose deletion waited for it.
    HBITMAP second = MakeDib(2, 2, 32);
    SelectObject(dc, second);
    EXPECT_TRUE(DeleteObject(second));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(GetObjectType(second), DWORD(0));
}

TEST(Selection, DeleteObjectOfADCDeletesIt)
{
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(DeleteObject(dc));
    EXPECT_EQ(GetObjectType(dc), DWORD(0));
}

TEST(Bitmaps, GetObjectDescribesThem)
{
    void *bits = nullptr;
    // The negative height asks for rows stored top-down. GetObjectA reports it as a plain 3, so
    // the direction cannot be read back from BITMAP.
    HBITMAP dib = MakeDib(5, -3, 24, &bits);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(GetObjectA(dib, 0, nullptr), int(sizeof(BITMAP)));
    BITMAP info;
    // A buffer one byte short gets nothing, not a partly filled structure. With a null buffer, as
    // above, the call returns the size needed.
    EXPECT_EQ(GetObjectA(dib, sizeof info - 1, &info), 0);
    ASSERT_EQ(GetObjectA(dib, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 5);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(info.bmWidthBytes, 16);  // DWORD-aligned rows
    EXPECT_EQ(info.bmBitsPixel, 24);
    EXPECT_EQ(info.bmPlanes, 1);
    EXPECT_EQ(info.bmBits, bits);
    DeleteObject(dib);

    // Device bitmaps: depths round up, rows are WORD aligned.
    struct {
        UINT asked;
        // For a width of 3: asking for 5 bits gives 8, so 3 bytes round up to 4; asking for 17
        // gives 24, so 9 bytes round up to 10. DWORD alignment would make that last row 12.
        int depth, widthBytes;
    } ddbs[] = {{1, 1, 2},  {2, 4, 2},    {4, 4, 2},    {5, 8, 4},   {8, 8, 4},
                {9, 16, 6}, {17, 24, 10}, {25, 32, 12}, {32, 32, 12}};
    for (const auto &d : ddbs) {
        HBITMAP ddb = CreateBitmap(3, 2, 1, d.asked, nullptr);
        ASSERT_NE(ddb, nullptr) << d.asked;
        ASSERT_EQ(GetObjectA(ddb, sizeof info, &info), int(sizeof info));
        EXPECT_EQ(info.bmBitsPixel, d.depth) << d.asked;
        EXPECT_EQ(info.bmWidthBytes, d.widthBytes) << d.asked;
        EXPECT_EQ(info.bmBits, nullptr) << d.asked;
        DeleteObject(ddb);
    }
}

TEST(Bitmaps, CreationFailures)
{
    for (UINT planes : {0u, 2u}) {
        SetLastError(kUntouched);
        EXPECT_EQ(CreateBitmap(2, 2, planes, 1, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    SetLastError(kUntouched);
    EXPECT_EQ(CreateBitmap(2, 2, 1, 33, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    SetLastError(kUntouched);
    // Width times height is 2^32, which wraps to 0 in 32 bits, so a size computed that way would
    // look tiny instead of being refused.
    EXPECT_EQ(CreateBitmap(0x10000, 0x10000, 1, 32, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    struct {
        const char *what;
        int width, height, bitCount;
    } dibs[] = {{"no width", 0, 1, 32}, {"no height", 1, 0, 32}, {"negative width", -1, 1, 32},
                {"3 bits", 1, 1, 3},    {"0 bits", 1, 1, 0},     {"too large", 100000, 100000, 32}};
    for (const auto &d : dibs) {
        // Starts as a non-null value so that the check below proves the failed creation cleared
        // it.
        void *bits = reinterpret_cast<void *>(1);
        EXPECT_EQ(MakeDib(d.width, d.height, d.bitCount, &bits), nullptr) << d.what;
        EXPECT_EQ(bits, nullptr) << d.what;
    }
    void *bits = nullptr;
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

// The limit concerns device bitmaps only: the 24-bit DIB in ReturnsTheDisplacedObject is selected
// without trouble.
TEST(Bitmaps, AMemoryDCTakesDeviceBitmapsOfOneOr32Bits)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ stock = GetCurrentObject(dc, OBJ_BITMAP);
    struct {
        UINT depth;
        bool selectable;
    } cases[] = {{1, true}, {8, false}, {16, false}, {24, false}, {32, true}};
    for (const auto &c : cases) {
        HBITMAP ddb = CreateBitmap(3, 2, 1, c.depth, nullptr);
        HGDIOBJ previous = SelectObject(dc, ddb);
        EXPECT_EQ(previous != nullptr, c.selectable) << c.depth;
        // For an accepted depth this releases the bitmap so that it can be deleted at once. For a
        // refused one the stock bitmap never left, and selecting it again changes nothing.
        SelectObject(dc, stock);
        DeleteObject(ddb);
    }
    // A device bitmap's initial bits come in WORD-aligned rows.
    static const BYTE rows[] = {0xFF, 0x80, 0x00, 0x00, 0x01, 0x00};
    // Nine pixels need two bytes a row, with the highest bit leftmost. 0xFF 0x80 sets all nine,
    // the second row sets none, and 0x01 in the third sets only x 7. The first row given is y 0,
    // and set bits read back as white.
    HBITMAP ddb = CreateBitmap(9, 3, 1, 1, rows);
    SelectObject(dc, ddb);
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(GetPixel(dc, x, 0), COLORREF(0xFFFFFF)) << x;
        EXPECT_EQ(GetPixel(dc, x, 1), COLORREF(0)) << x;
        EXPECT_EQ(GetPixel(dc, x, 2), x == 7 ? COLORREF(0xFFFFFF) : COLORREF(0)) << x;
    }
    SelectObject(dc, stock);
    DeleteObject(ddb);
    DeleteDC(dc);
}

}  // namespace
