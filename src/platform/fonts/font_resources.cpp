// font_resources.cpp - AddFontResourceExA and RemoveFontResourceExA: font
// files of the process's own, which the catalog lists after the
// installed fonts.
#include "font_face.h"
#include "font_library.h"
#include "font_resources.h"
#include "font_engine_state.h"
#include "font_sfnt.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <mutex>
#include <vector>

using namespace znvgdi;

namespace {

// The added files, in the font engine's state (font_engine_state.h).
std::mutex &ResourcesMutex()
{
    return Engine().resourcesMutex;
}
std::vector<FontResource> &Resources()
{
    // guarded by ResourcesMutex()
    return Engine().resources;
}

// Checks the name as the file system sees it; on success `path` is the
// file's real path. Sets Windows' last-error codes for names that lead
// nowhere.
bool ResolveName(LPCSTR name, std::string &path)
{
    if (!name) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    char real[PATH_MAX];
    struct stat st;
    if (!*name || !realpath(name, real) || stat(real, &st) != 0) {
        // A missing file in a folder that exists, or no such folder.
        std::string folder(name);
        const size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? "." : folder.substr(0, slash ? slash : 1);
        const bool folderExists = *name && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        SetLastError(folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        return false;
    }
    path = real;
    return true;
}

// The file's faces that the font list can read; `fresh` is set when one of
// them is not yet listed (the catalog keeps the first file of a face).
int ReadableFaces(const std::string &path, bool &fresh)
{
    fresh = false;
    std::shared_ptr<ScanImage> file = ReadScanImage(path);
    if (!file || file->size < 12)
        return 0;
    long faces = 1;
    if (file->U32(0) == 0x74746366u)  // 'ttcf'
        faces = long(file->U32(8));
    std::shared_ptr<const FontCatalog> catalog = Catalog();
    int readable = 0;
    for (long index = 0; index < faces && index < 256; index++) {
        FontFace face;
        if (!ReadSfntFace(*file, int(index), face))
            continue;
        readable++;
        const FontFace *known = catalog->FindFullName(face.fullName.c_str());
        if (!known || FoldFaceName(known->family.c_str()) != FoldFaceName(face.family.c_str()))
            fresh = true;
    }
    return readable;
}

}  // namespace

namespace znvgdi {

std::vector<FontFile> PrivateFontFiles()
{
    std::lock_guard<std::mutex> lock(ResourcesMutex());
    std::vector<FontFile> files;
    for (const FontResource &r : Resources())
        for (int index = 0; index < r.count; index++)
            files.push_back(FontFile{r.path, index});
    return files;
}

}  // namespace znvgdi

extern "C" ZNVGDI_API int WINAPI AddFontResourceExA(LPCSTR name, DWORD flags, LPVOID)
try {
    std::string path;
    if (!ResolveName(name, path))
        return 0;
    std::unique_lock<std::mutex> lock(ResourcesMutex());
    for (FontResource &r : Resources()) {
        if (r.path == path && r.flags == flags) {
            r.references++;
            return r.count;
        }
    }
    lock.unlock();
    bool fresh = false;
    const int count = ReadableFaces(path, fresh);
    if (count == 0) {
        // What Windows (wine) reports for a file that holds no font.
        SetLastError(ERROR_SUCCESS);
        return 0;
    }
    // A file whose faces are all listed already adds nothing, and so
    // there is nothing for a removal to take away.
    if (!fresh)
        return count;
    lock.lock();
    Resources().push_back(FontResource{path, flags, count, 1});
    lock.unlock();
    ForgetCatalog();
    return count;
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

extern "C" ZNVGDI_API BOOL WINAPI RemoveFontResourceExA(LPCSTR name, DWORD flags, LPVOID)
try {
    std::string path;
    if (!ResolveName(name, path))
        return FALSE;
    std::unique_lock<std::mutex> lock(ResourcesMutex());
    for (auto it = Resources().begin(); it != Resources().end(); ++it) {
        if (it->path != path || it->flags != flags)
            continue;
        if (--it->references == 0) {
            Resources().erase(it);
            lock.unlock();
            ForgetCatalog();
        }
        return TRUE;
    }
    SetLastError(ERROR_SUCCESS);
    return FALSE;
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}
