#include "text_source.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

namespace {

bool ReadStream(FILE *stream, std::string &out)
{
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, stream)) > 0) {
        out.append(buffer, n);
        if (out.size() > (64u << 20))
            return false;
    }
    return !ferror(stream);
}

} // namespace

bool ReadText(const Options &options, std::string &utf8, std::string &where, std::string &error)
{
    utf8.clear();
    if (options.haveText) {
        where = "text";
        utf8 = options.text;
    } else if (options.textFile.empty() || options.textFile == "-") {
        where = "standard input";
        if (!ReadStream(stdin, utf8)) {
            error = where + ": cannot be read";
            return false;
        }
    } else {
        where = "file '" + options.textFile + "'";
        FILE *file = fopen(options.textFile.c_str(), "rb");
        if (!file) {
            error = where + ": cannot be opened: " + strerror(errno);
            return false;
        }
        const bool ok = ReadStream(file, utf8);
        const int readErrno = errno;
        fclose(file);
        if (!ok) {
            error = where + ": cannot be read: " + strerror(readErrno);
            return false;
        }
    }
    if (!options.haveText) {
        if (utf8.size() >= 2 && utf8.compare(utf8.size() - 2, 2, "\r\n") == 0)
            utf8.resize(utf8.size() - 2);
        else if (!utf8.empty() && utf8.back() == '\n')
            utf8.pop_back();
    }
    const size_t nul = utf8.find('\0');
    if (nul != std::string::npos) {
        error = where + ": holds a NUL byte at offset " + std::to_string(nul);
        return false;
    }
    return true;
}
