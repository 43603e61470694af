#include "output_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

std::string Directory(const std::string &path)
{
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const std::string &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t chunk = std::min<size_t>(bytes.size() - done, 1 << 20);
#ifdef _WIN32
        const int n = _write(fd, bytes.data() + done, static_cast<unsigned>(chunk));
#else
        const ssize_t n = write(fd, bytes.data() + done, chunk);
#endif
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

#ifdef _WIN32

std::string Resolve(const std::string &path)
{
    return path;
}
bool IsStream(const std::string &)
{
    return false;
}

int CreateTemporary(const std::string &path, std::string &temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".tmp-" + std::to_string(_getpid()) + "-" + std::to_string(attempt);
        const int fd = _open(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool Replace(const std::string &temporary, const std::string &path)
{
    if (MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}

int CloseFile(int fd)
{
    return _close(fd);
}
void RemoveFile(const std::string &path)
{
    _unlink(path.c_str());
}

#else

// The file a chain of symbolic links ends at (the path itself if it is no
// link, or if the chain is too long or broken, which the write reports);
// empty for a link into /proc.
std::string Resolve(std::string path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string target(static_cast<size_t>(st.st_size) + 256, '\0');
        const ssize_t n = readlink(path.c_str(), &target[0], target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size())
            return path;
        target.resize(static_cast<size_t>(n));
        // The kernel's own links (/dev/stdout to /proc/self/fd/1, and on)
        // name open files, which only writing through the link reaches.
        if (target.compare(0, 6, "/proc/") == 0)
            return std::string();
        path = target[0] == '/' ? target : Directory(path) + "/" + target;
    }
    return path;
}

bool IsStream(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
}

int CreateTemporary(const std::string &path, std::string &temporary)
{
    std::string pattern = path + ".tmp-XXXXXX";
    const int fd = mkstemp(&pattern[0]);
    temporary = pattern;
    if (fd >= 0) {
        // mkstemp makes the file private: keep the permissions of the file
        // replaced, or give a new one the usual permissions.
        struct stat st;
        if (stat(path.c_str(), &st) == 0) {
            fchmod(fd, st.st_mode & 07777);
        } else {
            const mode_t mask = umask(0);
            umask(mask);
            fchmod(fd, 0666 & ~mask);
        }
    }
    return fd;
}

bool Replace(const std::string &temporary, const std::string &path)
{
    return rename(temporary.c_str(), path.c_str()) == 0;
}

int CloseFile(int fd)
{
    return close(fd);
}
void RemoveFile(const std::string &path)
{
    unlink(path.c_str());
}

#endif

}  // namespace

bool WriteOutput(const std::string &path, const std::string &bytes, std::string &error)
{
    const std::string where = "output '" + path + "'";
    if (path == "-") {
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        fflush(stdout);
        if (!WriteAll(1, bytes)) {
            error = where + ": cannot write to standard output: " + strerror(errno);
            return false;
        }
        return true;
    }
    // A stream is opened by its own name, which also serves the links
    // that only the kernel can follow (/dev/stdout and its kind).
    if (IsStream(path)) {
#ifdef _WIN32
        const int fd = -1;
#else
        const int fd = open(path.c_str(), O_WRONLY);
#endif
        if (fd < 0 || !WriteAll(fd, bytes)) {
            error = where + ": cannot write: " + strerror(errno);
            if (fd >= 0)
                CloseFile(fd);
            return false;
        }
        CloseFile(fd);
        return true;
    }

    // The temporary lies beside the file so that the rename stays on one
    // file system and replaces the file in one step.
    const std::string file = Resolve(path);
    if (file.empty()) {
#ifndef _WIN32
        const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
        const bool ok = fd >= 0 && WriteAll(fd, bytes);
        if (!ok)
            error = where + ": cannot write: " + strerror(errno);
        if (fd >= 0)
            CloseFile(fd);
        return ok;
#endif
    }
    std::string temporary;
    const int fd = CreateTemporary(file, temporary);
    if (fd < 0) {
        const int created = errno;
#ifndef _WIN32
        // A file system that takes no new files (/proc, /sys) may still
        // take the existing file itself, written in place.
        struct stat existing;
        if (stat(file.c_str(), &existing) == 0 && !S_ISDIR(existing.st_mode)) {
            const int in = open(file.c_str(), O_WRONLY | O_TRUNC);
            const bool ok = in >= 0 && WriteAll(in, bytes);
            if (!ok)
                error = where + ": cannot write: " + strerror(errno);
            if (in >= 0)
                CloseFile(in);
            return ok;
        }
        struct stat folder;
        if (created == ENOENT && stat(Directory(file).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode)) {
            error = where + ": cannot create a file in '" + Directory(file) +
                    "': its file system takes no new files; write elsewhere";
            return false;
        }
#endif
        error = where + ": cannot create a file in '" + Directory(file) + "': " + strerror(created);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok)
        error = where + ": cannot write: " + strerror(errno);
    if (CloseFile(fd) != 0 && ok) {
        error = where + ": cannot write: " + strerror(errno);
        ok = false;
    }
    if (ok && !Replace(temporary, file)) {
        error = where + ": cannot replace: " + strerror(errno);
        ok = false;
    }
    if (!ok)
        RemoveFile(temporary);
    return ok;
}
