// The process-wide saved object.
#include <atomic>

#include "fonts/saved_object.h"

namespace {

// One slot for the whole process; atomic so that concurrent creations
// race on its value only, never on memory.
std::atomic<HGDIOBJ> gSavedObject{nullptr};

}  // namespace

HGDIOBJ LoadSavedObject(void)
{
    return gSavedObject.load();
}

void StoreSavedObject(HGDIOBJ object)
{
    gSavedObject.store(object);
}
