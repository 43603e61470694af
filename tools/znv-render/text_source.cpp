/*
 * Picks one source in a fixed order, argument text first, then a named file or standard input, and
 * puts its bytes through the same clean-up. Both stream sources share one size-capped reader,
 * which appends to the caller's string, so that string is cleared first. A failure returns false
 * with the message set, and may leave part of the text behind.
 */
#include "text_source.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

const size_t kMostBytes = 64u << 20;

// Reads the whole stream; an over-long one fails with `error` naming the
// limit, a read error with the system's message.
bool ReadStream(FILE *stream, const std::string &where, std::string &out, std::string &error)
{
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, stream)) > 0) {
        out.append(buffer, n);
        // Checked after the append, so exactly 64 MiB passes and memory use overshoots by at most
        // one buffer.
        if (out.size() > kMostBytes) {
            error = where + ": longer than " + std::to_string(kMostBytes >> 20) + " MiB, the most a text may hold";
            return false;
        }
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    if (ferror(stream)) {
        error = where + ": cannot be read: " + strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool ReadText(const Options &options, std::string &utf8, std::string &where, std::string &error)
{
    utf8.clear();
    if (options.haveText) {
        where = "text";
        utf8 = options.text;
    } else if (options.textFile.empty() || options.textFile == "-") {
        where = "standard input";
        // A terminal would wait for text the user does not know to type.
        if (options.textFile.empty() && isatty(fileno(stdin))) {
            error = "no text: give it as TEXT, with --file PATH, or piped to standard input";
            return false;
        }
        if (!ReadStream(stdin, where, utf8, error))
            return false;
    } else {
        where = "file '" + options.textFile + "'";
        FILE *file = fopen(options.textFile.c_str(), "rb");
        if (!file) {
            error = where + ": cannot be opened: " + strerror(errno);
            return false;
        }
        // The result is held so that the file is closed on failure too.
        const bool ok = ReadStream(file, where, utf8, error);
        fclose(file);
        if (!ok)
            return false;
    }
    if (utf8.compare(0, 3, "\xEF\xBB\xBF") == 0)
        utf8.erase(0, 3);
    // CR LF is tested first, or its CR would stay behind; "a\n\n" becomes "a\n".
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
