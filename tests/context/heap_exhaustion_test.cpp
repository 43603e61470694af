// ZNV_Initialize with the heap running out at each of its allocations:
// a null result, and whatever it had obtained freed again.
#include <gtest/gtest.h>

#include <stddef.h>

#include <set>

#include "znv.h"

extern "C" void *__libc_malloc(size_t);
extern "C" void *__libc_calloc(size_t, size_t);
extern "C" void __libc_free(void *);

namespace {
bool watching;  // only calls made inside ZNV_Initialize are steered
int failAt;     // the n-th allocation inside the window fails (1-based)
int allocations;
std::set<void *> *live;  // what the window obtained and has not freed

template <class Allocate>
void *Steered(Allocate allocate)
{
    watching = false;  // std::set allocates through operator new and malloc
    void *p = ++allocations == failAt ? nullptr : allocate();
    if (p)
        live->insert(p);
    watching = true;
    return p;
}
}  // namespace

extern "C" void *malloc(size_t size)
{
    if (!watching)
        return __libc_malloc(size);
    return Steered([&] { return __libc_malloc(size); });
}

extern "C" void *calloc(size_t count, size_t size)
{
    if (!watching)
        return __libc_calloc(count, size);
    return Steered([&] { return __libc_calloc(count, size); });
}

extern "C" void free(void *p)
{
    if (watching && p) {
        watching = false;
        live->erase(p);
        watching = true;
    }
    __libc_free(p);
}

namespace {

TEST(HeapExhaustion, InitializeFreesWhatItObtainedAndReturnsNull)
{
    // The context, then its two scratch records.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        std::set<void *> obtained;
        live = &obtained;
        failAt = n;
        allocations = 0;
        watching = true;
        ZNV_Context *context = ZNV_Initialize();
        watching = false;
        EXPECT_EQ(context, nullptr);
        EXPECT_GE(allocations, n);
        EXPECT_TRUE(obtained.empty()) << obtained.size() << " blocks kept";
        if (context)
            ZNV_Release(context);
    }
}

TEST(HeapExhaustion, InitializeSucceedsWhenTheHeapDoes)
{
    std::set<void *> obtained;
    live = &obtained;
    failAt = 0;
    allocations = 0;
    watching = true;
    ZNV_Context *context = ZNV_Initialize();
    watching = false;
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(ZNV_Release(context), 0);
}

}  // namespace
