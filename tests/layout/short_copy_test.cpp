// The walk's copy of short texts: every length up to past the point where
// it hands over to memcpy, at every alignment, copies exactly its bytes and
// writes nothing beside them.
#include <gtest/gtest.h>

#include <vector>

#include "layout/short_copy.h"

namespace {

TEST(ShortCopy, CopiesExactlyItsBytesAtEveryLengthAndAlignment)
{
    for (size_t n = 0; n <= 80; ++n) {
        for (size_t shift = 0; shift < 8; ++shift) {
            SCOPED_TRACE("length " + std::to_string(n) + ", shift " + std::to_string(shift));
            std::vector<char> from(n + 16), to(n + 32, '#');
            for (size_t i = 0; i < from.size(); ++i)
                from[i] = (char)(i * 37 + 11);
            CopyFewBytes(to.data() + 8 + shift, from.data() + shift, n);
            for (size_t i = 0; i < to.size(); ++i) {
                const bool inside = i >= 8 + shift && i < 8 + shift + n;
                ASSERT_EQ(to[i], inside ? from[i - 8] : '#') << "byte " << i;
            }
        }
    }
}

}  // namespace
