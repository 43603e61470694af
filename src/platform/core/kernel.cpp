// kernel.cpp - last error, version and the few kernel calls znv makes.
#include <znvgdi.h>

#include "core_state.h"
#include "memory_short.h"

#include <atomic>
#include <cstring>

namespace {

// Thread-local, as Windows keeps it; listed with the core's state. In the
// initial-exec model a read is one load from the thread pointer instead of
// a call to find the library's block (four bytes of the static TLS room
// that glibc keeps even for a library loaded later).
thread_local DWORD tLastError __attribute__((tls_model("initial-exec"))) = ERROR_SUCCESS;
// Plain data (no destructor to register), static TLS like the pointer of
// the recent glyphs: reaching it allocates nothing.
thread_local uint32_t tMemoryShort __attribute__((tls_model("initial-exec"))) = 0;

// The NT-family version that wine reports for its default Windows
// version: 6.1 (Windows 7), build 7601; major in the low byte, minor in
// the next, build in the high word.
constexpr DWORD kNtVersion = 0x1DB10106;
constexpr DWORD kErrorModNotFound = 126;

}  // namespace

using namespace znvgdi;

namespace znvgdi {

void NoteMemoryShort()
{
    ++tMemoryShort;
}

uint32_t MemoryShortCount()
{
    return tMemoryShort;
}

}  // namespace znvgdi

extern "C" {

DWORD WINAPI GetLastError(void)
{
    return tLastError;
}

void WINAPI SetLastError(DWORD code)
{
    tLastError = code;
    if (code == ERROR_NOT_ENOUGH_MEMORY)
        NoteMemoryShort();  // a host's own call of it falls between ours, outside any watch
}

DWORD WINAPI GetVersion(void)
{
    const VersionOverride &version = Core().version;
    if (version.on.load(std::memory_order_acquire))
        return version.value.load(std::memory_order_relaxed);
    return kNtVersion;
}

// Threads bring no notifications here, so there is nothing to switch off;
// only a null module fails, as on Windows.
BOOL WINAPI DisableThreadLibraryCalls(HMODULE module)
{
    if (!module) {
        SetLastError(kErrorModNotFound);
        return FALSE;
    }
    return TRUE;
}

// As Windows, a null pointer gives null instead of a crash.
LPSTR WINAPI lstrcpyA(LPSTR destination, LPCSTR source)
{
    if (!destination || !source) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return std::strcpy(destination, source);
}

}  // extern "C"
