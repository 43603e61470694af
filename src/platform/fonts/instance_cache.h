// instance_cache.h - realised fonts shared by every font object that asks
// for the same, and the budget of the font files their faces hold.
#ifndef ZNVGDI_INSTANCE_CACHE_H
#define ZNVGDI_INSTANCE_CACHE_H

#include "font_instance.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace znvgdi {

struct InstanceKeyLess {
    bool operator()(const InstanceKey &a, const InstanceKey &b) const
    {
        auto tie = [](const InstanceKey &k) {
            return std::make_tuple(k.face, k.ppem, k.vdmxMax, k.vdmxMin, k.aveWidth, k.orientation, k.fakeBold,
                                   k.fakeItalic, k.underline, k.strikeOut, k.charSet, k.vertical);
        };
        return tie(a) < tie(b);
    }
};

// An open face and its file, for the file budget.
struct OpenFile {
    FontInstance *instance;
    const FontFileData *file;
    size_t size;
    bool busy;  // its instance was in use when last tried
};

// A T made in place and never destroyed, so that it serves to the
// process's last moment (a heap copy would leak at each unloading).
template <class T>
union Lasting {
    Lasting() : value() {}
    ~Lasting() {}
    T value;
};

// The last few instances asked for stay this long after their fonts go.
constexpr size_t kKeptReleased = 16;
constexpr size_t kDefaultFileBudget = 32u << 20;

struct InstanceCache {
    std::mutex mutex;  // guards the three below
    std::map<InstanceKey, std::weak_ptr<FontInstance>, InstanceKeyLess> instances;
    std::shared_ptr<FontInstance> kept[kKeptReleased];
    size_t nextKept = 0;
    std::atomic<uint64_t> nextId{1};  // of the next instance made

    std::atomic<size_t> fileBudget{kDefaultFileBudget};
    std::atomic<uint64_t> fileClock{1};  // steps at every face opened
    // Never destroyed: instances may die during the process's exit.
    Lasting<std::mutex> filesMutex;  // guards `files`
    Lasting<std::vector<OpenFile>> files;
};

// The bytes of the open files, each file once however many faces read it.
size_t DistinctFileBytes(const std::vector<OpenFile> &open);

// With the cache's filesMutex held: closes the faces of instances no font
// uses, least recently used first, while the files take more than the
// budget. `opening` (or null) is the instance opening its face now.
void LetGoOfFiles(const FontInstance *opening);

}  // namespace znvgdi

#endif  // ZNVGDI_INSTANCE_CACHE_H
