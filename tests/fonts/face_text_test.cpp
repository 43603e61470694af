// The face-text copy writes the text and one NUL within its bound, whether
// or not the source ends inside it; the A-to-Z lowering keeps other bytes.
#include <gtest/gtest.h>

#include <string.h>

#include "fonts/face_text.h"

namespace {

TEST(FaceText, CopyStopsAtTheNulOrTheLimit)
{
    struct Case {
        const char *source;
        size_t limit;
        const char *copied;
    } cases[] = {
        {"DejaVu Sans", 31, "DejaVu Sans"},
        {"DejaVu Sans", 6, "DejaVu"},
        {"", 31, ""},
        {"abc", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        char buffer[40];
        memset(buffer, 'x', sizeof buffer);
        CopyFaceText(buffer, c.source, c.limit);
        EXPECT_STREQ(buffer, c.copied);
        // Nothing after the NUL is written.
        EXPECT_EQ(buffer[strlen(c.copied) + 1], 'x');
    }
    // A source with no NUL within the limit is read no further.
    const char field[4] = {'W', 'X', 'Y', 'Z'};
    char buffer[5];
    CopyFaceText(buffer, field, sizeof field);
    EXPECT_STREQ(buffer, "WXYZ");
}

TEST(FaceText, AsciiLoweringTouchesOnlyAToZ)
{
    EXPECT_EQ(LowerAscii('A'), 'a');
    EXPECT_EQ(LowerAscii('Z'), 'z');
    EXPECT_EQ(LowerAscii('@'), '@');
    EXPECT_EQ(LowerAscii('['), '[');
    EXPECT_EQ(LowerAscii(0xC9), static_cast<char>(0xC9));
    char text[] = "Bold ITALIC-9";
    LowerByLocale(text);
    EXPECT_STREQ(text, "bold italic-9");
}

}  // namespace
