// znv-render: draws text with znv into a PNG, lists fonts, measures text.
#include <stdio.h>

#include <string>
#include <vector>

#include "ansi_text.h"
#include "arguments.h"
#include "chart.h"
#include "code_page.h"
#include "face_alias.h"
#include "font_info.h"
#include "options.h"
#include "platform_api.h"
#include "render.h"
#include "text_check.h"
#include "text_source.h"

namespace {

// Returns the exit status, so that a caller can print the message and leave in one statement.
int Fail(const std::string &error)
{
    fprintf(stderr, "znv-render: %s\n", error.c_str());
    return 2;
}

// --font-file: fonts private to this process, added before any context is
// made (a context's catalog is fixed when it is made) and removed at exit.
struct FontFiles {
    // Holds only the paths that loaded, so the destructor removes nothing that was not added.
    std::vector<std::string> added;

    // Stops at the first path that fails; the ones before it stay in `added` and are still removed
    // by the destructor.
    bool Add(const std::vector<std::string> &paths, std::string &error)
    {
        for (const std::string &path : paths) {
            // Clears any code left by an earlier call, which could otherwise turn a bad font file
            // into "no such file".
            SetLastError(0);
            if (AddFontResourceExA(path.c_str(), FR_PRIVATE, nullptr) == 0) {
                const DWORD code = GetLastError();
                error = "--font-file '" + path + "': " +
                        (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND
                             ? "no such file"
                             : "not a font file the platform can load");
                return false;
            }
            added.push_back(path);
        }
        return true;
    }
    ~FontFiles()
    {
        // Removal has to pass the same flags as the add, or GDI does not find the font.
        for (const std::string &path : added)
            RemoveFontResourceExA(path.c_str(), FR_PRIVATE, nullptr);
    }
};

// A face the catalogue lists under another name is drawn by that name,
// and a note says so.
void UseListedName(std::string &face, const std::string &typed, const char *use)
{
    std::string listed;
    if (!FindListedName(face, listed))
        return;
    fprintf(stderr, "znv-render: font '%s': the catalogue lists this face as '%s'; %s\n", typed.c_str(),
            AnsiToUtf8(listed).c_str(), use);
    face = listed;
}

int Run(const Options &given)
{
    std::string error;
    // The library reads face names in the ANSI code page, as the text.
    Options options = given;
    if (!Utf8ToAnsi(given.face, given.replaceUnmappable, options.face, error))
        return Fail("font '" + given.face + "': " + error);
    // --list-fonts takes its face as -F does, also after other options.
    if (options.action == Action::ListFonts && options.listFace.empty() && options.haveText)
        options.listFace = given.text;
    const std::string listFace = options.listFace;
    if (!Utf8ToAnsi(listFace, false, options.listFace, error))
        return Fail("--list-fonts '" + listFace + "': " + error);
    FontFiles fonts;
    if (!fonts.Add(options.fontFiles, error))
        return Fail(error);
    UseListedName(options.face, given.face, "drawn with it");
    if (options.action == Action::ListFonts) {
        UseListedName(options.listFace, listFace, "listed by it");
        return ListFonts(options, error) ? 0 : Fail(error);
    }
    if (options.action == Action::Chart)
        return ReportDrawnText(options, std::string(), error) && RenderChart(options, error) ? 0 : Fail(error);

    std::string utf8, where, ansi;
    if (options.action == Action::Waterfall && !options.haveText && options.textFile.empty())
        utf8 = kWaterfallText, where = "text";
    else if (!ReadText(options, utf8, where, error))
        return Fail(error);
    if (utf8.empty() && options.action != Action::Measure)
        return Fail(where + ": empty; there is nothing to draw");
    if (!Utf8ToAnsi(utf8, options.replaceUnmappable, ansi, error))
        return Fail(where + ": " + error);
    if (!ReportDrawnText(options, ansi, error))
        return Fail(error);
    if (options.action == Action::Measure)
        return MeasureText(options, ansi, error) ? 0 : Fail(error);
    if (options.action == Action::Waterfall)
        return RenderWaterfall(options, ansi, error) ? 0 : Fail(error);
    return RenderText(options, ansi, error) ? 0 : Fail(error);
}

}  // namespace

int main(int argc, char **argv)
{
    Options options;
    std::string error;
    std::vector<std::string> args = Utf8Arguments(argc, argv);
    std::vector<char *> pointers;
    for (std::string &arg : args)
        pointers.push_back(&arg[0]);
    pointers.push_back(nullptr);
    if (!ParseOptions(static_cast<int>(args.size()), pointers.data(), options, error) ||
        !FileNamesForSystem(options, error))
        return Fail(error);
    switch (options.action) {
    case Action::Help: fputs(HelpText(), stdout); return 0;
    case Action::Version: printf("znv-render %s\n", ZNV_RENDER_VERSION); return 0;
    default:
        // Before the first call of the library: the code page is decided then.
        if (!ChooseCodePage(options.ansiCodePage, error))
            return Fail(error);
        return Run(options);
    }
}
