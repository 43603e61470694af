// instance_cache.cpp - which realised font serves a request: the one
// already made for the same key while any font uses it or it is among the
// last few asked for, else a new one (BuildInstance); and which faces let
// go of their files when the files take more than their budget.
#include "instance_cache.h"
#include "font_engine_state.h"

namespace znvgdi {
namespace {

// What RealiseFont hands a font object: the instance, counted as used by
// one more font while this pointer or a copy of it lives.
std::shared_ptr<FontInstance> UsedByFont(std::shared_ptr<FontInstance> instance)
{
    FontInstance *raw = instance.get();
    raw->fonts.fetch_add(1, std::memory_order_relaxed);
    return std::shared_ptr<FontInstance>(raw, [keep = std::move(instance)](FontInstance *font) mutable {
        font->fonts.fetch_sub(1, std::memory_order_release);
        keep.reset();
    });
}

// Keeps the last few instances asked for alive a while after their fonts
// go: a host that deletes and makes the same font at every draw keeps its
// glyphs and outlines, and one that goes through many sizes does not keep
// them all. An instance asked for again moves up to the newest place
// instead of taking another, so that a font made again and again holds one
// place and pushes no other out. With the cache's lock held.
void Keep(InstanceCache &cache, const std::shared_ptr<FontInstance> &font)
{
    const size_t newest = (cache.nextKept + kKeptReleased - 1) % kKeptReleased;
    for (size_t i = 0; i < kKeptReleased; ++i) {
        if (cache.kept[i] != font)
            continue;
        // Those kept after it step back one place.
        for (size_t at = i; at != newest; at = (at + 1) % kKeptReleased)
            cache.kept[at].swap(cache.kept[(at + 1) % kKeptReleased]);
        return;
    }
    cache.kept[cache.nextKept] = font;
    cache.nextKept = (cache.nextKept + 1) % kKeptReleased;
}

}  // namespace

size_t DistinctFileBytes(const std::vector<OpenFile> &open)
{
    size_t total = 0;
    for (size_t i = 0; i < open.size(); ++i) {
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j)
            seen = open[j].file == open[i].file;
        if (!seen)
            total += open[i].size;
    }
    return total;
}

// Instances in use right now (their lock taken) are passed over; a face
// closed here opens again at its next use.
void LetGoOfFiles(const FontInstance *opening)
{
    std::vector<OpenFile> &open = Engine().instances.files.value;
    for (OpenFile &entry : open)
        entry.busy = false;
    const size_t budget = Engine().instances.fileBudget.load(std::memory_order_relaxed);
    while (DistinctFileBytes(open) > budget) {
        size_t oldest = open.size();
        for (size_t i = 0; i < open.size(); ++i) {
            const FontInstance *font = open[i].instance;
            if (font == opening || open[i].busy || font->fonts.load(std::memory_order_acquire) > 0)
                continue;
            if (oldest == open.size() || font->lastUse.load(std::memory_order_relaxed) <
                                             open[oldest].instance->lastUse.load(std::memory_order_relaxed))
                oldest = i;
        }
        if (oldest == open.size())
            return;  // the rest are used by fonts
        FontInstance *font = open[oldest].instance;
        if (!font->mutex.try_lock()) {
            open[oldest].busy = true;
            continue;
        }
        open.erase(open.begin() + ptrdiff_t(oldest));
        font->CloseFace();
        font->mutex.unlock();
    }
}

std::shared_ptr<FontInstance> RealiseFont(const InstanceKey &key, std::shared_ptr<const FontCatalog> catalog)
{
    InstanceCache &cache = Engine().instances;
    std::lock_guard<std::mutex> lock(cache.mutex);
    std::weak_ptr<FontInstance> &slot = cache.instances[key];
    std::shared_ptr<FontInstance> font = slot.lock();
    if (!font) {
        if (cache.instances.size() > 4 * kKeptReleased)  // drop the entries of instances gone
            for (auto it = cache.instances.begin(); it != cache.instances.end();)
                it = it->second.expired() && &it->second != &slot ? cache.instances.erase(it) : std::next(it);
        font = BuildInstance(key, std::move(catalog));
        slot = font;
    }
    Keep(cache, font);
    return UsedByFont(std::move(font));
}

}  // namespace znvgdi
