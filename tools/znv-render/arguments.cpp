/*
 * Gets the command line into UTF-8 for the program and turns the file names back into the form
 * that narrow file calls accept. On Windows the arguments are read again from the UTF-16 command
 * line, and the names go from UTF-8 through UTF-16 to the ANSI code page; elsewhere both functions
 * leave their input as it is.
 */
#include "arguments.h"

#include "platform_api.h"

#ifdef _WIN32
#include <shellapi.h>

namespace {

std::string ConvertWide(UINT codePage, const wchar_t *wide, int count, bool &lossy)
{
    BOOL usedDefault = FALSE;
    // For UTF-8 the platform call fails if it is given a used-default pointer or the no-best-fit
    // flag, so both are dropped.
    BOOL *used = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int n = WideCharToMultiByte(codePage, flags, wide, count, nullptr, 0, nullptr, used);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(codePage, flags, wide, count, &out[0], n, nullptr, used);
    // A failed conversion of non-empty text counts as lossy; an empty argument does not.
    lossy = n <= 0 && count > 0 ? true : usedDefault != FALSE;
    return out;
}

bool ToAnsi(std::string &name, const char *what, std::string &error)
{
    if (name.empty() || GetACP() == CP_UTF8)
        return true;
    const int count = MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    std::wstring wide(count > 0 ? static_cast<size_t>(count) : 0, L'\0');
    if (count > 0)
        MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), &wide[0], count);
    bool lossy = false;
    const std::string ansi = ConvertWide(CP_ACP, wide.data(), count, lossy);
    if (lossy) {
        error = std::string(what) + " '" + name + "': code page " + std::to_string(GetACP()) +
                " cannot hold this file name; rename the file";
        return false;
    }
    // The name is replaced only after a lossless conversion, so the message above can still quote
    // it in UTF-8.
    name = ansi;
    return true;
}

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char **argv)
{
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide || count != argc) {
        // Not the command line main() was given: keep what it was given.
        if (wide)
            LocalFree(wide);
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) {
        bool lossy = false;
        // lstrlenW leaves out the terminator, so no NUL byte ends up inside the string.
        args.push_back(ConvertWide(CP_UTF8, wide[i], lstrlenW(wide[i]), lossy));
    }
    LocalFree(wide);
    return args;
}

bool FileNamesForSystem(Options &options, std::string &error)
{
    // A name of "-" is passed over, here and for the text file.
    if (options.output != "-" && !ToAnsi(options.output, "output", error))
        return false;
    if (options.textFile != "-" && !ToAnsi(options.textFile, "--file", error))
        return false;
    for (std::string &file : options.fontFiles)
        if (!ToAnsi(file, "--font-file", error))
            return false;
    return true;
}

#else

std::vector<std::string> Utf8Arguments(int argc, char **argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

bool FileNamesForSystem(Options &, std::string &)
{
    return true;
}

#endif
