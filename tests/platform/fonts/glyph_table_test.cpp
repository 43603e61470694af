// The glyph cache's table against a plain model: random additions and
// removals of the oldest entry, with hashes that collide and wrap round the
// index, must find exactly the entries the model holds.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>

#include "platform/fonts/glyph_table.h"

namespace {

TEST(FifoTable, FindsWhatAModelHolds)
{
    // Few distinct hashes, some near the top of any mask: long probe runs
    // that cross the end of the index, and removals inside them.
    const size_t hashes[] = {0, 1, 63, 64, 127, 5, 5 + 64, 5 + 128, ~size_t(0), ~size_t(0) - 64};
    std::mt19937 random(1512);
    znvgdi::FifoTable<int, int> table;
    std::deque<int> order;      // the model: keys oldest first
    std::map<int, int> values;  // and their values
    int next = 0;
    auto hashOf = [&](int key) { return hashes[size_t(key) % (sizeof hashes / sizeof hashes[0])]; };
    for (int step = 0; step < 20000; ++step) {
        // Grow to a few hundred entries, then hover around that.
        const bool add = order.empty() || random() % 100 < (order.size() < 300 ? 70u : 50u);
        if (add) {
            const int key = next++;
            table.Add(key, hashOf(key), key * 3, size_t(key % 7));
            order.push_back(key);
            values[key] = key * 3;
        } else {
            EXPECT_EQ(table.RemoveOldest(), size_t(order.front() % 7));
            values.erase(order.front());
            order.pop_front();
        }
        ASSERT_EQ(table.Size(), order.size());
        if (step % 97 == 0) {
            for (const auto &kv : values) {
                const auto *entry = table.Find(kv.first, hashOf(kv.first));
                ASSERT_NE(entry, nullptr) << "key " << kv.first << " at step " << step;
                EXPECT_EQ(entry->value, kv.second);
            }
            // Keys taken out, and one never added, are not found.
            for (int key = order.empty() ? next : order.front(); key-- > 0 && key > next - 2000;)
                ASSERT_EQ(table.Find(key, hashOf(key)), nullptr) << "key " << key;
            EXPECT_EQ(table.Find(next, hashOf(next)), nullptr);
        }
    }
    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Find(next - 1, hashOf(next - 1)), nullptr);
}

}  // namespace
