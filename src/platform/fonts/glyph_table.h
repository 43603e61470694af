// glyph_table.h - a table of entries kept in the order they came, the
// oldest taken out first, found through an open-addressed index that holds
// each entry's hash beside its number: a look-up, hit or miss, probes a
// few adjacent slots instead of walking a chain of scattered nodes.
#ifndef ZNVGDI_GLYPH_TABLE_H
#define ZNVGDI_GLYPH_TABLE_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace znvgdi {

template <class Key, class Value>
class FifoTable {
    struct Slot {
        size_t hash;
        uint64_t number;  // the entry's number in arrival order, or kFree
    };

public:
    struct Entry {
        Key key;
        size_t hash;
        Value value;
        size_t weight;
    };

    // What one entry costs beside its value's own blocks: its place in the
    // queue and its share of the index, which is kept between a quarter and
    // a half full: two to four slots, three on the whole.
    static constexpr size_t kEntryBytes = sizeof(Entry) + 3 * sizeof(Slot);

    size_t Size() const { return entries_.size(); }

    const Entry *Find(const Key &key, size_t hash) const
    {
        if (slots_.empty())
            return nullptr;
        for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot &slot = slots_[i];
            if (slot.number == kFree)
                return nullptr;
            if (slot.hash == hash) {
                const Entry &entry = entries_[size_t(slot.number - first_)];
                if (entry.key == key)
                    return &entry;
            }
        }
    }

    // Adds an entry whose key is not in the table.
    void Add(Key key, size_t hash, Value value, size_t weight)
    {
        if (2 * (entries_.size() + 1) > slots_.size())
            Grow();
        entries_.push_back(Entry{std::move(key), hash, std::move(value), weight});
        Place(hash, first_ + entries_.size() - 1);
    }

    // Takes the oldest entry out (the table must not be empty); its weight.
    size_t RemoveOldest()
    {
        size_t i = entries_.front().hash & mask_;
        while (slots_[i].number != first_)
            i = (i + 1) & mask_;
        Vacate(i);
        const size_t weight = entries_.front().weight;
        entries_.pop_front();
        ++first_;
        return weight;
    }

    // Empties the table and gives its memory back.
    void Clear()
    {
        std::deque<Entry>().swap(entries_);
        std::vector<Slot>().swap(slots_);
        mask_ = 0;
        first_ = 0;
    }

private:
    static constexpr uint64_t kFree = ~uint64_t(0);
    static constexpr size_t kMinSlots = 64;

    void Place(size_t hash, uint64_t number)
    {
        size_t i = hash & mask_;
        while (slots_[i].number != kFree)
            i = (i + 1) & mask_;
        slots_[i] = Slot{hash, number};
    }

    void Grow()
    {
        const size_t count = slots_.empty() ? kMinSlots : 2 * slots_.size();
        slots_.assign(count, Slot{0, kFree});
        mask_ = count - 1;
        for (size_t n = 0; n < entries_.size(); ++n)
            Place(entries_[n].hash, first_ + n);
    }

    // Frees slot i and moves back each later slot of the run that could
    // no longer be reached from its home, so no marker of a removal stays.
    void Vacate(size_t i)
    {
        for (size_t j = (i + 1) & mask_; slots_[j].number != kFree; j = (j + 1) & mask_) {
            const size_t home = slots_[j].hash & mask_;
            // Slot j stays where it is when its home lies in (i, j], cyclically.
            const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
            if (!stays) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i].number = kFree;
    }

    std::deque<Entry> entries_;  // oldest first; entry n at entries_[n - first_]
    std::vector<Slot> slots_;    // a power of two of them, or none
    size_t mask_ = 0;
    uint64_t first_ = 0;  // the number of entries_.front()
};

}  // namespace znvgdi

#endif  // ZNVGDI_GLYPH_TABLE_H
