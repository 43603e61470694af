// The handle table, selection counting, the version hook and the code
// page tables, seen from inside znvgdi.
#include "codepage.h"
#include "process_locale_p.h"
#include "objects_p.h"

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

// What wine's GetACP gives under LC_ALL set to each name: the language,
// territory and a script modifier decide, the code set never does.
TEST(CodePages, FromTheLocale)
{
    struct {
        const char *name;
        UINT codePage;
    } cases[] = {
        {"en_US.UTF-8", 1252},
        {"de_DE.UTF-8@euro", 1252},
        {"C", 1252},
        {"C.UTF-8", 1252},
        {"POSIX", 1252},
        {"", 1252},
        {nullptr, 1252},
        {"xx_YY", 1252},
        {"ja_JP.SJIS", 932},
        {"ja_JP.eucJP", 932},
        {"ja_JP.UTF-8", 932},
        {"ja", 932},
        {"ja_JP@bar", 932},
        {"zh_CN.GB18030", 936},
        {"zh_SG", 936},
        {"zh", 936},
        {"ko_KR.UTF-8", 949},
        {"zh_TW.UTF-8", 950},
        {"zh_HK", 950},
        {"zh_MO", 950},
        {"pl_PL.UTF-8", 1250},
        {"cs_CZ", 1250},
        {"tk_TM", 1250},
        {"sr", 1250},
        {"ru_RU.UTF-8", 1251},
        {"ru_RU.KOI8-R", 1251},
        {"RU_ru", 1251},
        {"ru_RU@foo", 1251},
        {"uk_UA", 1251},
        {"ru_UA.UTF-8", 1252},
        {"el_GR.UTF-8", 1253},
        {"el_GR@euro", 1253},
        {"tr_TR.UTF-8", 1254},
        {"ku_TR", 1252},
        {"ku", 1256},
        {"he_IL.UTF-8", 1255},
        {"ar_EG.UTF-8", 1256},
        {"fa_IR", 1256},
        {"lt_LT", 1257},
        {"et_EE", 1257},
        {"vi_VN.UTF-8", 1258},
        {"th_TH.UTF-8", 874},
        // A script modifier that changes the code page, and one that does not.
        {"sr_RS.UTF-8", 1252},
        {"sr_RS.UTF-8@latin", 1250},
        {"sr_RS@latin.UTF-8", 1252},
        {"be_BY", 1251},
        {"be_BY@latin", 1252},
        {"uz_UZ", 1252},
        {"uz_UZ@cyrillic", 1251},
        // Languages without an ANSI code page of their own: wine gives UTF-8.
        {"hi_IN.UTF-8", 65001},
        {"ka_GE", 65001},
        {"ks_IN@devanagari", 65001},
        {"yi", 65001},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CodePageOfLocale(c.name), c.codePage) << (c.name ? c.name : "(null)");
}

TEST(CodePages, LeadBytes)
{
    struct {
        UINT codePage;
        int first1, last1, first2, last2;
    } cases[] = {{932, 0x81, 0x9F, 0xE0, 0xFC}, {936, 0x81, 0xFE, 0, -1}, {949, 0x81, 0xFE, 0, -1},
                 {950, 0x81, 0xFE, 0, -1},      {1252, 0, -1, 0, -1},     {874, 0, -1, 0, -1},
                 {1250, 0, -1, 0, -1},          {1255, 0, -1, 0, -1},     {1258, 0, -1, 0, -1}};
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
