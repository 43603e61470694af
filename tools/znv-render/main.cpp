// znv-render: draws text with znv into a PNG, lists fonts, measures text.
#include <stdio.h>

#include <string>

#include "ansi_text.h"
#include "font_info.h"
#include "options.h"
#include "render.h"
#include "text_source.h"

namespace {

int Fail(const std::string &error)
{
    fprintf(stderr, "znv-render: %s\n", error.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error))
        return Fail(error);
    switch (options.action) {
    case Action::Help:
        fputs(HelpText(), stdout);
        return 0;
    case Action::Version:
        printf("znv-render %s\n", ZNV_RENDER_VERSION);
        return 0;
    case Action::ListFonts:
        return ListFonts(options, error) ? 0 : Fail(error);
    default:
        break;
    }

    std::string utf8, where, ansi;
    if (!ReadText(options, utf8, where, error))
        return Fail(error);
    if (!Utf8ToAnsi(utf8, options.replaceUnmappable, ansi, error))
        return Fail(where + ": " + error);
    if (options.action == Action::Measure)
        return MeasureText(options, ansi, error) ? 0 : Fail(error);
    if (!RenderText(options, ansi, error))
        return Fail(error);
    return 0;
}
