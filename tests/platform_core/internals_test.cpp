// The handle table, selection counting, the version hook and the code
// page tables, seen from inside znvgdi.
#include "codepage.h"
#include "objects.h"

#include <znvgdi_testing.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using namespace znvgdi;

TEST(HandleTable, KindsAndGenerations)
{
    auto font = std::make_shared<GdiObject>(ObjectKind::Font);
    HGDIOBJ handle = AddObject(font);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(KindOfHandle(handle), ObjectKind::Font);
    EXPECT_EQ(FindObject(handle), font);
    EXPECT_EQ(FindAs<GdiObject>(handle, ObjectKind::Bitmap), nullptr);
    EXPECT_EQ(KindOfHandle(nullptr), ObjectKind::None);
    EXPECT_EQ(KindOfHandle(HGDI_ERROR), ObjectKind::None);
    // The same slot with another kind's tag is not this object.
    uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    HGDIOBJ retagged = reinterpret_cast<HGDIOBJ>((value & ~uintptr_t(0xF)) | uintptr_t(ObjectKind::Bitmap));
    EXPECT_EQ(FindObject(retagged), nullptr);

    ASSERT_TRUE(RemoveObject(handle));
    EXPECT_FALSE(RemoveObject(handle));
    EXPECT_EQ(FindObject(handle), nullptr);
    EXPECT_EQ(font.use_count(), 1);  // the table let go

    // However often slots are reused, the old handle stays dead (past the
    // 4096 generations that a 32-bit handle holds).
    for (int i = 0; i < 10000; ++i) {
        HGDIOBJ other = AddObject(std::make_shared<GdiObject>(ObjectKind::Font));
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, handle);
        EXPECT_EQ(FindObject(handle), nullptr);
        RemoveObject(other);
    }
}

// A font selected into two DCs and deleted: its handle lives until the
// last DC lets go, and its memory as long as anything holds it.
TEST(Selection, DeletedFontWaitsForEveryDC)
{
    auto font = std::make_shared<GdiObject>(ObjectKind::Font);
    std::weak_ptr<GdiObject> watch = font;
    HGDIOBJ handle = AddObject(std::move(font));
    HGDIOBJ another = AddObject(std::make_shared<GdiObject>(ObjectKind::Font));
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    SelectObject(a, handle);
    SelectObject(b, handle);
    EXPECT_TRUE(DeleteObject(handle));
    EXPECT_EQ(GetObjectType(handle), DWORD(OBJ_FONT));
    // Still selectable while it waits, as wine allows.
    HDC c = CreateCompatibleDC(nullptr);
    SelectObject(c, handle);
    EXPECT_EQ(GetCurrentObject(c, OBJ_FONT), handle);
    EXPECT_EQ(SelectObject(c, another), handle);
    EXPECT_EQ(SelectObject(a, another), handle);
    EXPECT_EQ(GetObjectType(handle), DWORD(OBJ_FONT));
    {
        std::shared_ptr<DCObject> dc = FindAs<DCObject>(b, ObjectKind::DC);
        std::shared_ptr<GdiObject> held = dc->font;  // as a draw in progress holds it
        EXPECT_TRUE(DeleteDC(b));
        EXPECT_EQ(GetObjectType(handle), DWORD(0));
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
    DeleteDC(a);
    DeleteDC(c);
    EXPECT_TRUE(DeleteObject(another));
    EXPECT_EQ(GetObjectType(another), DWORD(0));
}

TEST(Version, OverrideReachesEveryThread)
{
    DWORD nt = GetVersion();
    EXPECT_EQ(nt, 0x1DB10106u);  // 6.1 build 7601, what wine reports by default
    znvgdi_SetVersionOverride(0xC0000A04);
    DWORD seen = 0;
    std::thread other([&] { seen = GetVersion(); });
    other.join();
    EXPECT_EQ(seen, 0xC0000A04u);
    EXPECT_EQ(GetVersion(), 0xC0000A04u);
    znvgdi_ClearVersionOverride();
    EXPECT_EQ(GetVersion(), nt);
}

TEST(CodePages, FromTheLocale)
{
    struct {
        const char *codeset, *name;
        UINT codePage;
    } cases[] = {
        {"UTF-8", "en_US.UTF-8", 1252},   {"ANSI_X3.4-1968", nullptr, 1252}, {"SHIFT_JIS", nullptr, 932},
        {"ANSI_X3.4-1968", "ja_JP.SJIS", 932}, {nullptr, "ja_JP.sjis@euro", 932}, {"CP932", nullptr, 932},
        {"GBK", nullptr, 936},           {"ANSI_X3.4-1968", "zh_CN.gbk", 936}, {"EUC-KR", nullptr, 949},
        {"UHC", nullptr, 949},           {"BIG5", nullptr, 950},            {"BIG5-HKSCS", nullptr, 950},
        {"EUC-JP", "ja_JP.eucJP", 1252}, {"GB18030", nullptr, 1252},        {nullptr, "ja_JP", 1252},
        {"UTF-8", "ja_JP.SJIS", 932},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CodePageOfLocale(c.codeset, c.name), c.codePage)
            << (c.codeset ? c.codeset : "(null)") << " / " << (c.name ? c.name : "(null)");
}

TEST(CodePages, LeadBytes)
{
    struct {
        UINT codePage;
        int first1, last1, first2, last2;
    } cases[] = {{932, 0x81, 0x9F, 0xE0, 0xFC}, {936, 0x81, 0xFE, 0, -1}, {949, 0x81, 0xFE, 0, -1},
                 {950, 0x81, 0xFE, 0, -1},      {1252, 0, -1, 0, -1}};
    for (const auto &c : cases) {
        const CodePageTable *table = CodePageTableOf(c.codePage);
        ASSERT_NE(table, nullptr) << c.codePage;
        for (int b = 0; b < 256; ++b) {
            bool lead = (b >= c.first1 && b <= c.last1) || (b >= c.first2 && b <= c.last2);
            EXPECT_EQ(table->lead[b], lead) << c.codePage << " byte " << b;
        }
    }
    EXPECT_EQ(CodePageTableOf(437), nullptr);
}

// A sequence cut short keeps the character after it (wine drops it).
TEST(CodePages, CutShortUtf8KeepsTheNextCharacter)
{
    WCHAR out[8];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xE2\x41", 2, out, 8), 2);
    EXPECT_EQ(out[0], 0xFFFD);
    EXPECT_EQ(out[1], 'A');
}

}  // namespace
