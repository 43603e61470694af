// znv-render end to end: the pictures it writes, its errors, and that its
// font list and measurements are what the library reports.
#include <png.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <znv.h>

#include "png_read.h"
#include "render_fixture.h"
#include "run_program.h"

namespace fs = std::filesystem;

namespace {

using namespace render_test;

// Appends one font as "face/weight/italic;", for example "DejaVu Sans/700/1;". The user parameter
// carries the address of the caller's std::string, so that string must outlive the enumeration.
// The italic flag is reduced to 0 or 1, because the list test rebuilds the same form from JSON and
// compares the two strings whole.
int CALLBACK AppendFont(ZNV_FontDesc *font, LPARAM user)
{
    *reinterpret_cast<std::string *>(user) += std::string(font->faceName) + "/" + std::to_string(font->weight) + "/" +
                                              std::to_string(font->italic ? 1 : 0) + ";";
    // A nonzero result asks for the next font, as with the Win32 font enumeration callbacks.
    return 1;
}

// Colors are in the byte order of DecodedPng::rgba (red, green, blue, alpha), so a pixel can be
// compared with memcmp over four bytes.
const uint8_t kBlue[4] = {0, 0, 255, 255};
const uint8_t kRed[4] = {255, 0, 0, 255};

// The library's own measurements set the limits for the ink, and the first format's picture is the
// reference for the others. The limits therefore follow the installed font, with no fixed numbers
// to update.
TEST_F(RenderCli, EveryFormatGivesItsPngTypeWithInkOnlyWhereTheTextGoes)
{
    SIZE extent;
    TEXTMETRICA tm;
    std::string face;
    // The face, size and text must be the ones passed to the program below, or the ink limits
    // describe another picture.
    Library().Measure("DejaVu Sans", 32, "Hi", extent, tm, face);

    struct Case {
        std::vector<std::string> args;
        int colorType;
        int bitDepth;
    };
    // The second word of each case doubles as its label in failure messages, so a case needs at
    // least two words.
    const Case cases[] = {
        {{"--format", "1"}, PNG_COLOR_TYPE_PALETTE, 1},       {{"--format", "8"}, PNG_COLOR_TYPE_PALETTE, 8},
        {{"--format", "24"}, PNG_COLOR_TYPE_RGB, 8},          {{"--format", "32"}, PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {{"--format", "32alt"}, PNG_COLOR_TYPE_RGB_ALPHA, 8}, {{"--target", "dc"}, PNG_COLOR_TYPE_RGB, 8},
    };
    // The same point as "--at 10,44" in the arguments below. The two must change together.
    const int x = 10, y = 44;
    std::vector<uint8_t> first;
    for (const Case &c : cases) {
        std::vector<std::string> args = {"--size", "160x60", "--at",    "10,44", "-F",   "DejaVu Sans", "-s",
                                         "32",     "-c",     "#ff0000", "-b",    "blue", "Hi"};
        // The case's options go after the text "Hi", which also relies on options being accepted
        // behind the positional argument.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const DecodedPng png = Render(args);
        SCOPED_TRACE(c.args[1]);
        EXPECT_EQ(png.width, 160u);
        EXPECT_EQ(png.height, 60u);
        EXPECT_EQ(png.colorType, c.colorType);
        EXPECT_EQ(png.bitDepth, c.bitDepth);
        const Box ink = InkBox(png, kBlue);
        EXPECT_GT(ink.count, 100);
        // The glyphs stand on the baseline at y, between the ascent and the
        // descent, and along the extent from x (a pixel of bearing allowed).
        EXPECT_GE(ink.left, static_cast<uint32_t>(x - 1));
        EXPECT_LE(ink.right, static_cast<uint32_t>(x + extent.cx + 1));
        EXPECT_GE(ink.top, static_cast<uint32_t>(y - tm.tmAscent));
        EXPECT_LE(ink.bottom, static_cast<uint32_t>(y + tm.tmDescent));
        // Exactly two colors: the text and the background.
        long red = 0;
        for (uint32_t py = 0; py < png.height; ++py)
            for (uint32_t px = 0; px < png.width; ++px)
                red += memcmp(png.At(px, py), kRed, 4) == 0;
        // A blended edge pixel would be ink without being pure red, and the two counts would
        // differ.
        EXPECT_EQ(red, ink.count);
        // Every format and the device path put the same pixels in place.
        if (first.empty())
            first = png.rgba;
        // The first case compares with itself. From the second on, this ties palette, RGB, RGBA
        // and device output to one set of expanded pixels.
        EXPECT_TRUE(png.rgba == first);
    }
}

// Each case mirrors the box of the upright text around the pen. Normal text spans 60 - ascent to
// 60 + descent; flip-y swaps the two, giving 60 - descent to 60 + ascent. Mirror-x runs the text
// left from 100, so its box goes from 99 - w to 101, with one pixel of slack on either side.
TEST_F(RenderCli, AxesPutTheTextOnTheirSideOfTheStartPoint)
{
    SIZE extent;
    TEXTMETRICA tm;
    std::string face;
    Library().Measure("DejaVu Sans", 32, "Hi", extent, tm, face);
    // Ink box bounds around the pen at (100, 60): x from, x to, y from, y to.
    const int w = extent.cx, a = tm.tmAscent, d = tm.tmDescent;
    const struct {
        const char *axes;
        int x0, x1, y0, y1;
    } cases[] = {
        {"normal", 99, 101 + w, 60 - a, 60 + d},
        {"mirror-x", 99 - w, 101, 60 - a, 60 + d},
        {"flip-y", 99, 101 + w, 60 - d, 60 + a},
        {"mirror-x-flip-y", 99 - w, 101, 60 - d, 60 + a},
    };
    for (const auto &c : cases) {
        // The pen is in the middle of the picture, which leaves room for the text on whichever
        // side the axes send it.
        const DecodedPng png = Render({"--size", "200x120", "--at", "100,60", "-s", "32", "--axes", c.axes, "Hi"});
        const uint8_t white[4] = {255, 255, 255, 255};
        const Box ink = InkBox(png, white);
        SCOPED_TRACE(c.axes);
        EXPECT_GT(ink.count, 100);
        EXPECT_GE(static_cast<int>(ink.left), c.x0);
        EXPECT_LE(static_cast<int>(ink.right), c.x1);
        EXPECT_GE(static_cast<int>(ink.top), c.y0);
        EXPECT_LE(static_cast<int>(ink.bottom), c.y1);
        // Most of the width is used: the text is not squeezed into a corner.
        EXPECT_GE(static_cast<int>(ink.right - ink.left), w - 6);
    }
}

// A margin of 5 on both sides adds 10 to each dimension: an extent of 60 by 46 would give a
// picture of 70 by 56.
TEST_F(RenderCli, SizeComesFromTheExtentPlusTheMargin)
{
    // "Wy": the descender may reach a pixel past the font's descent; the
    // picture then grows to keep it inside the margin.
    const struct {
        const char *text;
        bool exact;
    } cases[] = {{"Hi", true}, {"Hi\nthere", true}, {"Wy", false}};
    for (const auto &c : cases) {
        SIZE extent;
        TEXTMETRICA tm;
        std::string face;
        Library().Measure("Liberation Serif", 40, c.text, extent, tm, face);
        const DecodedPng png = Render({"-F", "Liberation Serif", "-s", "40", "--margin", "5", c.text});
        SCOPED_TRACE(c.text);
        if (c.exact) {
            EXPECT_EQ(png.width, static_cast<uint32_t>(extent.cx + 10));
            EXPECT_EQ(png.height, static_cast<uint32_t>(extent.cy + 10));
        } else {
            // The picture may grow by up to two pixels in each direction, but it must not be
            // smaller than the extent with its margins.
            EXPECT_GE(png.width, static_cast<uint32_t>(extent.cx + 10));
            EXPECT_LE(png.width, static_cast<uint32_t>(extent.cx + 12));
            EXPECT_GE(png.height, static_cast<uint32_t>(extent.cy + 10));
            EXPECT_LE(png.height, static_cast<uint32_t>(extent.cy + 12));
        }
        const uint8_t white[4] = {255, 255, 255, 255};
        const Box ink = InkBox(png, white);
        EXPECT_GT(ink.count, 0);
        // Sideways the ink may reach one pixel into the margin of 5, which is why the limits are 4
        // at the left and width - 4 at the right. Above and below, the full margin must stay
        // clear.
        EXPECT_GE(ink.left, 4u);
        EXPECT_GE(ink.top, 5u);
        EXPECT_LE(ink.right, png.width - 4);
        EXPECT_LE(ink.bottom, png.height - 5);
    }
}

TEST_F(RenderCli, ContactSheetHoldsEveryTurnedFrame)
{
    const DecodedPng png = Render({"--frames", "4", "--columns", "2", "--step", "90", "-s", "24", "Wide text"});
    // Both dimensions must divide evenly by the two columns and two rows. Otherwise the cell
    // origins computed below would be wrong, so the test stops here.
    ASSERT_EQ(png.width % 2, 0u);
    ASSERT_EQ(png.height % 2, 0u);
    const uint32_t w = png.width / 2, h = png.height / 2;
    const uint8_t white[4] = {255, 255, 255, 255};
    Box frames[4];
    for (int i = 0; i < 4; ++i) {
        // Frames fill the sheet row by row: frame 3 has column 3 % 2 = 1 and row 3 / 2 = 1, the
        // bottom right cell.
        const uint32_t x0 = (i % 2) * w, y0 = (i / 2) * h;
        frames[i] = InkBox(png, white, x0, y0, x0 + w, y0 + h);
        EXPECT_GT(frames[i].count, 50) << "frame " << i;
    }
    // The first draw turns by the step: 90 degrees stands up, 180 lies down.
    for (int i = 0; i < 4; ++i) {
        // The angles are 90, 180, 270 and 360 degrees for i = 0 to 3. Even indexes therefore stand
        // upright and have taller ink, while odd ones lie flat. The text must be clearly wider
        // than high for this to tell them apart.
        const uint32_t bw = frames[i].right - frames[i].left, bh = frames[i].bottom - frames[i].top;
        if (i % 2 == 0)
            EXPECT_GT(bh, bw) << "frame " << i;
        else
            EXPECT_GT(bw, bh) << "frame " << i;
    }
}

TEST_F(RenderCli, FrameFilesAreNumberedBesideTheOutput)
{
    const RunResult r = RunProgram(kRender,
                                   {"--frames", "3", "--step", "30", "--frame-files", "-o", Path("f.png"), "Hi"});
    ASSERT_EQ(r.status, 0) << r.err;
    // With --frame-files the output name only supplies the pattern; no file is made under the name
    // itself.
    EXPECT_FALSE(fs::exists(Path("f.png")));
    for (const char *name : {"f-001.png", "f-002.png", "f-003.png"}) {
        DecodedPng png;
        std::string error;
        EXPECT_TRUE(ReadPng(Path(name), png, error)) << error;
    }
    // Three frames were asked for, so numbering starts at 001 and ends at 003.
    EXPECT_FALSE(fs::exists(Path("f-004.png")));
}

TEST_F(RenderCli, InputFromFileAndStandardInputDrawsTheSame)
{
    const DecodedPng fromArgument = Render({"Hi\nyou"}, "a.png");
    // The file ends with a newline and the argument above does not. Equal pictures show that a
    // final newline adds no empty line.
    std::ofstream(Path("in.txt")) << "Hi\nyou\n";
    const DecodedPng fromFile = Render({"-f", Path("in.txt")}, "b.png");
    // This run goes through RunProgram directly, because its third argument supplies the standard
    // input.
    const RunResult r = RunProgram(kRender, {"-o", Path("c.png")}, "Hi\nyou\n");
    ASSERT_EQ(r.status, 0) << r.err;
    DecodedPng fromInput;
    std::string error;
    ASSERT_TRUE(ReadPng(Path("c.png"), fromInput, error)) << error;
    EXPECT_EQ(fromArgument.rgba, fromFile.rgba);
    EXPECT_EQ(fromArgument.rgba, fromInput.rgba);
    // Equal pixel vectors only fix the total size, width times height. Comparing the height as
    // well pins the shape.
    EXPECT_EQ(fromArgument.height, fromInput.height);
}

TEST_F(RenderCli, ReplaceDrawsUnmappableCharactersAsQuestionMarks)
{
    // The literal is split before "b" because b is a hex digit: "\x96b" would be read as a single
    // escape. The three bytes are one character, U+4E16, so one question mark is expected, not
    // three.
    const DecodedPng replaced = Render({"--code-page", "ansi", "--replace",
                                        "a\xe4\xb8\x96"
                                        "b"},
                                       "a.png");
    const DecodedPng plain = Render({"--code-page", "ansi", "a?b"}, "b.png");
    EXPECT_EQ(replaced.width, plain.width);
    EXPECT_EQ(replaced.rgba, plain.rgba);
    // Characters the code page holds are drawn as themselves: e acute.
    const DecodedPng accented = Render({"--code-page", "ansi", "caf\xc3\xa9"}, "c.png");
    // If e acute had been replaced too, these two pictures would be the same.
    const DecodedPng question = Render({"--code-page", "ansi", "caf?"}, "d.png");
    EXPECT_NE(accented.rgba, question.rgba);
}

TEST_F(RenderCli, ErrorsSayWhatAndWhereWithStatusTwoAndNoFile)
{
    // Each case gives a faulty command line and a part of the message it must produce. The part
    // names the option and the value at fault, so a bare "invalid argument" would not pass.
    struct Case {
        std::vector<std::string> args;
        const char *says;
    };
    // Some values worth knowing: -s is reported under its long name, --height. U+0400-U+2000 is
    // 7169 characters, over the limit of 4096. In "ab\xff" the bad byte is number 2 because bytes
    // are counted from 0.
    const Case cases[] = {
        {{"--bogus", "Hi"}, "option '--bogus'"},
        {{"-s", "abc", "Hi"}, "--height 'abc'"},
        {{"--color", "puce", "Hi"}, "--color 'puce'"},
        {{"--format", "16", "Hi"}, "--format '16'"},
        {{"--size", "0x10", "Hi"}, "--size '0x10'"},
        {{"--angle"}, "needs a value"},
        {{"-f", "/nonexistent/in.txt"}, "file '/nonexistent/in.txt': cannot be opened"},
        {{"--code-page", "ansi", "\xe4\xb8\x96\xe7\x95\x8c!"}, "U+4E16 '\xe4\xb8\x96', U+754C"},
        {{"--code-page", "latin"}, "--code-page 'latin'"},
        {{"--chart", "U+0400-U+2000"}, "at most 4096"},
        {{"--code-page", "ansi", "--chart", "U+0400-U+04FF"}, "need UTF-8 mode"},
        {{"ab\xff"}, "not valid UTF-8 (byte 2)"},
        {{"--target", "dc", "--format", "8", "Hi"}, "--target dc"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = c.args;
        // The output option goes in front. Behind the case's own words, "-o" would follow a lone
        // --angle, which would then no longer be the last word without a value.
        args.insert(args.begin(), {"-o", Path("out.png")});
        const RunResult r = RunProgram(kRender, args);
        EXPECT_EQ(r.status, 2) << c.says;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(r.err.rfind("znv-render: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // An empty folder rules out a leftover temporary file as well as out.png.
        EXPECT_TRUE(fs::is_empty(dir)) << c.says;
    }

    // No output named, or an output that cannot be made.
    RunResult r = RunProgram(kRender, {"Hi"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("-o"), std::string::npos) << r.err;
    r = RunProgram(kRender, {"-o", "/nonexistent-dir/x.png", "Hi"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("output '/nonexistent-dir/x.png': cannot create"), std::string::npos) << r.err;
}

TEST_F(RenderCli, AFailedRunLeavesTheOldOutputAndNoTemporary)
{
    std::ofstream(Path("out.png")) << "keep";
    // The input file does not exist, so the run fails while an output from an earlier run is in
    // place.
    RunResult r = RunProgram(kRender, {"-o", Path("out.png"), "-f", Path("missing.txt")});
    EXPECT_EQ(r.status, 2);
    std::ifstream in(Path("out.png"));
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "keep");

    // A directory in the way: the temporary is written, the rename fails.
    fs::create_directory(Path("taken.png"));
    // A regular file cannot be renamed over a directory, so the failure comes at the last step,
    // when the temporary already exists.
    r = RunProgram(kRender, {"-o", Path("taken.png"), "Hi"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot replace"), std::string::npos) << r.err;
    // One pass at the end covers both failed runs, since they share the folder.
    for (const auto &entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(RenderCli, ListFontsGivesEachFontTheLibraryReportsOnce)
{
    // The empty string stands for no face at all: the argument is left out and the library gets a
    // null face name, which lists every family.
    for (const char *face : {"", "Liberation Mono"}) {
        std::vector<std::string> args = {"--list-fonts"};
        if (*face)
            args.push_back(face);
        args.push_back("--json");
        const RunResult r = RunProgram(kRender, args);
        ASSERT_EQ(r.status, 0) << r.err;

        // The library reports a font once for each script it covers: the
        // list has each of them once, in the order first reported.
        std::string reported;
        Library library;
        ZNV_EnumFonts(library.context, *face ? face : nullptr, AppendFont, reinterpret_cast<LPARAM>(&reported));
        std::string expected;
        std::vector<std::string> seen;
        // Cuts the report at each semicolon and keeps the first of equal entries:
        // "A/400/0;A/400/0;B/700/1;" becomes "A/400/0;B/700/1;". The semicolon stays part of the
        // entry so that the kept ones join into the same form.
        for (size_t at = 0, end; (end = reported.find(';', at)) != std::string::npos; at = end + 1) {
            const std::string font = reported.substr(at, end - at + 1);
            if (std::find(seen.begin(), seen.end(), font) == seen.end()) {
                seen.push_back(font);
                expected += font;
            }
        }

        std::string listed;
        // Captures face, weight and italic. The expression spells out the keys in order, so a
        // renamed, moved or missing key makes an entry vanish from the list and the comparison
        // below fail.
        const std::regex entry(
            "\"face\": \"([^\"]*)\", \"style\": \"[^\"]*\", \"weight\": "
            "([0-9]+), \"italic\": (true|false), \"charset\": [0-9]+, "
            "\"charsets\": \\[[0-9, ]+\\], \"pitch\": \"(fixed|variable)\"");
        for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), entry); it != std::sregex_iterator(); ++it)
            listed += (*it)[1].str() + "/" + (*it)[2].str() + "/" + ((*it)[3].str() == "true" ? "1" : "0") + ";";
        EXPECT_EQ(listed, expected) << face;
        // Two empty lists would also be equal. Requiring a bold italic font shows that something
        // was really listed.
        EXPECT_TRUE(std::regex_search(listed, std::regex("/700/1;"))) << face;
        if (*face) {
            // Each font is one JSON object, and this family has four: regular, italic, bold and
            // bold italic.
            EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '{'), 4) << r.out;
        }
    }
}

TEST_F(RenderCli, ListFontsMatchesFacesAsTheFontOptionDoes)
{
    // Words in any order and case, joined by hyphens or underscores; a
    // style word narrows the styles; nothing matching is an error.
    const struct {
        const char *face;
        int status;
        const char *has;
        const char *lacks;
    } cases[] = {
        {"dejavu-sans", 0, "DejaVu Sans Mono ", "Liberation"},
        {"MONO_liberation", 0, "Liberation Mono ", "DejaVu"},
        {"liberation serif bold", 0, "Bold Italic", "Regular"},
        {"no such face", 2, "", "DejaVu"},
    };
    for (const auto &c : cases) {
        const RunResult r = RunProgram(kRender, {"--list-fonts", c.face});
        SCOPED_TRACE(c.face);
        EXPECT_EQ(r.status, c.status) << r.err;
        // For the case that matches nothing, the wanted text is empty and is found in any output.
        // The status and the error message carry that case.
        EXPECT_NE(r.out.find(c.has), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(c.lacks), std::string::npos) << r.out;
        if (c.status) {
            EXPECT_NE(r.err.find("no installed TrueType font matches"), std::string::npos) << r.err;
        }
        // One line a font: no line comes twice.
        std::vector<std::string> lines;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        // Sorting brings equal lines together, so a repeat is found even if other fonts stood
        // between the two.
        EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end()) << r.out;
    }
}

TEST_F(RenderCli, MeasureJsonGivesWhatTheLibraryReports)
{
    SIZE extent;
    TEXTMETRICA tm;
    std::string face;
    // The library is given the face in the same hyphenated spelling as the program, so both go
    // through name matching before they measure.
    Library().Measure("liberation-serif", 40, "Hi\nthere", extent, tm, face);
    const RunResult r = RunProgram(kRender, {"--measure", "--json", "-F", "liberation-serif", "-s", "40", "Hi\nthere"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The requested name is echoed as typed, while face and matched both hold the real name of the
    // font.
    EXPECT_NE(r.out.find("\"requested\": \"liberation-serif\", \"face\": \"" + face + "\", \"matched\": \"" + face +
                         "\", \"asked\": true"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(JsonInt(r.out, "width"), extent.cx);
    EXPECT_EQ(JsonInt(r.out, "height"), extent.cy);  // the first "height" is the extent's
    EXPECT_EQ(JsonInt(r.out, "ascent"), tm.tmAscent);
    EXPECT_EQ(JsonInt(r.out, "descent"), tm.tmDescent);
    EXPECT_EQ(JsonInt(r.out, "externalLeading"), tm.tmExternalLeading);
    EXPECT_EQ(JsonInt(r.out, "aveCharWidth"), tm.tmAveCharWidth);
    EXPECT_EQ(JsonInt(r.out, "maxCharWidth"), tm.tmMaxCharWidth);

    // A face that nothing matches: the fallback the platform drew is named.
    const RunResult none = RunProgram(kRender, {"--measure", "--json", "-F", "no such face", "x"});
    // An unmatched face is not an error when measuring: the status stays 0, and matched and asked
    // tell the caller about the substitution.
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.out.find("\"requested\": \"no such face\", \"face\": \"Liberation Sans\", "
                            "\"matched\": null, \"asked\": false"),
              std::string::npos)
        << none.out;
}

// With --code-page ansi the text is converted to the locale's ANSI code
// page, and --measure says which one.
TEST_F(RenderCli, MeasureNamesTheLocalesCodePage)
{
    // Each text can be held by the code page expected for its locale, so the conversion succeeds
    // and the reported number is the only question.
    struct {
        const char *locale, *text;
        int codePage;
    } cases[] = {{"pl_PL.UTF-8", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", 1250},
                 {"ru_RU.UTF-8", "\xD0\xA1\xD1\x8A\xD0\xB5\xD1\x88\xD1\x8C", 1251},
                 {"ja_JP.UTF-8", "\xE6\x97\xA5\xE6\x9C\xAC", 932},
                 {"C", "abc", 1252}};
    // The value is copied because setenv may invalidate the string getenv returned. The pointer is
    // used afterwards only to tell an unset variable from an empty one.
    const char *previous = getenv("LC_ALL");
    const std::string saved = previous ? previous : "";
    for (const auto &c : cases) {
        setenv("LC_ALL", c.locale, 1);
        const RunResult r = RunProgram(kRender,
                                       {"--code-page", "ansi", "--measure", "--json", "-F", "liberation sans", c.text});
        // These checks do not end the test on failure. A fatal one would return from the function
        // and leave LC_ALL changed for later tests.
        EXPECT_EQ(r.status, 0) << c.locale << ": " << r.err;
        EXPECT_EQ(JsonInt(r.out, "codePage"), c.codePage) << c.locale << ": " << r.out;
        // By default the text goes as UTF-8, whatever the locale.
        const RunResult utf8 = RunProgram(kRender, {"--measure", "--json", "-F", "liberation sans", c.text});
        EXPECT_EQ(utf8.status, 0) << c.locale << ": " << utf8.err;
        // 65001 is the Windows number for UTF-8.
        EXPECT_EQ(JsonInt(utf8.out, "codePage"), 65001) << c.locale << ": " << utf8.out;
    }
    // Polish is beyond code page 1252.
    setenv("LC_ALL", "en_US.UTF-8", 1);
    // Code page 1252 has the o acute of this word but not its other three accented letters, so the
    // conversion must be refused.
    const RunResult latin = RunProgram(kRender,
                                       {"--code-page", "ansi", "--measure", "-F", "liberation sans", cases[0].text});
    EXPECT_NE(latin.status, 0);
    EXPECT_NE(latin.err.find("code page 1252 cannot hold"), std::string::npos) << latin.err;
    if (previous)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

// A face named on the command line is converted to the ANSI code page like
// the text: under 932 (--code-page ansi) IPA Gothic is found by its
// Japanese name.
TEST_F(RenderCli, FaceNamedInTheLocalesLanguage)
{
    const char *previous = getenv("LC_ALL");
    const std::string saved = previous ? previous : "";
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    const RunResult r = RunProgram(
        kRender, {"--code-page", "ansi", "--measure", "--json", "--font-file", ZNV_IPA_GOTHIC, "-F",
                  "IPA\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", "-s", "16", "\xE6\x97\xA5\xE6\x9C\xAC"});
    // The locale is put back before the first ASSERT, which would leave the function on failure.
    if (previous)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    ASSERT_EQ(r.status, 0) << r.err;
    // The face comes back as JSON escapes of the same four katakana that were passed in UTF-8, so
    // it survived the way to code page 932 and back.
    EXPECT_NE(r.out.find("\"face\": \"IPA\\u30b4\\u30b7\\u30c3\\u30af\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"asked\": true"), std::string::npos) << r.out;
    EXPECT_EQ(JsonInt(r.out, "charSet"), 128) << r.out;  // SHIFTJIS_CHARSET
    // At a height of 16 a full-width character advances 16 pixels, and two of them make 32.
    EXPECT_EQ(JsonInt(r.out, "width"), 32) << r.out;     // two full-width characters
}

TEST_F(RenderCli, HelpFitsATerminal)
{
    const RunResult r = RunProgram(kRender, {"--help"});
    EXPECT_EQ(r.status, 0);
    size_t lines = 0, start = 0;
    // The length excludes the newline, so 79 keeps a line clear of the last column of an 80-column
    // terminal. Text after the final newline would not be looked at.
    for (size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1, ++lines)
        EXPECT_LE(end - start, 79u) << r.out.substr(start, end - start);
    EXPECT_GT(lines, 10u);
    EXPECT_LE(lines, 45u);
}

}  // namespace

namespace {

// Runs with LC_ALL set to `locale`, then puts it back.
struct InLocale {
    std::string saved;
    // Tells an unset variable from one set to an empty string, so that the destructor can restore
    // either.
    bool had;
    explicit InLocale(const char *locale)
    {
        const char *previous = getenv("LC_ALL");
        had = previous != nullptr;
        saved = had ? previous : "";
        // The old value is copied before this call, which may invalidate the pointer from getenv.
        setenv("LC_ALL", locale, 1);
    }
    // Restoring in the destructor also covers a fatal assertion that returns early, which a plain
    // call at the end of the test would miss.
    ~InLocale()
    {
        if (had)
            setenv("LC_ALL", saved.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
};

}  // namespace

// By default the library reads the text as UTF-8 in any locale: Polish and
// Russian in a Western locale draw as they do converted to their own code
// pages.
TEST_F(RenderCli, DrawsUtf8TextInAnyLocale)
{
    const struct {
        const char *own, *text;
    } cases[] = {{"pl_PL.UTF-8", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85"},
                 {"ru_RU.UTF-8", "\xD0\xA1\xD1\x8A\xD0\xB5\xD1\x88\xD1\x8C \xD0\xB6\xD0\xB5"}};
    for (const auto &c : cases) {
        DecodedPng inOwn, inWestern;
        {
            // The braces end this object's life before the next locale is set, so each one saves
            // and restores the test's original LC_ALL.
            InLocale locale(c.own);
            inOwn = Render({"--code-page", "ansi", "-F", "DejaVu Sans", c.text}, "own.png");
        }
        {
            InLocale locale("en_US.UTF-8");
            // Here --code-page is left out, so the text stays UTF-8. The Western code page could
            // not hold it, and equal pixels show that it was not used.
            inWestern = Render({"-F", "DejaVu Sans", c.text}, "western.png");
        }
        EXPECT_EQ(inOwn.width, inWestern.width) << c.own;
        EXPECT_EQ(inOwn.height, inWestern.height) << c.own;
        EXPECT_EQ(inOwn.rgba, inWestern.rgba) << c.own;
    }
    // Three scripts in one string, with a font that holds them.
    InLocale locale("C");
    const RunResult r = RunProgram(kRender, {"--font-file", ZNV_IPA_GOTHIC, "-F", "IPAGothic", "-o", Path("all.png"),
                                             "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE6\x97\xA5\xE6\x9C\xAC "
                                             "\xD0\xA1\xD1\x8A\xD0\xB5\xD1\x88\xD1\x8C"});
    EXPECT_EQ(r.status, 0) << r.err;
    // A substituted face would be named on standard error, so silence also means that the
    // requested font was the one drawn.
    EXPECT_TRUE(r.err.empty()) << r.err;
}

// A chart of Unicode characters has the rows of its range, and other
// characters than the same rows of bytes.
TEST_F(RenderCli, ChartTakesUnicodeRanges)
{
    // U+0400-U+041F and 0x20-0x3F are both 32 codes, two rows of 16, which is why the heights must
    // agree while the glyphs differ.
    const DecodedPng cyrillic = Render({"--chart", "U+0400-U+041F", "-F", "DejaVu Sans", "-s", "16"}, "a.png");
    const DecodedPng bytes = Render({"--chart", "0x20-0x3F", "-F", "DejaVu Sans", "-s", "16"}, "b.png");
    // The same range joined with an equals sign and in lower case must be read alike.
    const DecodedPng attached = Render({"--chart=u+0400-u+041f", "-F", "DejaVu Sans", "-s", "16"}, "c.png");
    EXPECT_EQ(cyrillic.height, bytes.height);
    EXPECT_NE(cyrillic.rgba, bytes.rgba);
    EXPECT_EQ(cyrillic.rgba, attached.rgba);
}

// --holding keeps the fonts that have the character.
TEST_F(RenderCli, ListFontsHoldingACharacter)
{
    // The character is given here as itself and below as U+65E5; both spellings name the same one.
    const RunResult japanese = RunProgram(kRender,
                                          {"--font-file", ZNV_IPA_GOTHIC, "--list-fonts", "--holding", "\xE6\x97\xA5"});
    ASSERT_EQ(japanese.status, 0) << japanese.err;
    EXPECT_NE(japanese.out.find("IPAGothic"), std::string::npos) << japanese.out;
    // The DejaVu fonts are installed for these tests, so their absence shows that the filter
    // worked.
    EXPECT_EQ(japanese.out.find("DejaVu"), std::string::npos) << japanese.out;
    const RunResult cyrillic = RunProgram(kRender, {"--list-fonts", "DejaVu Sans", "--holding", "U+0416"});
    ASSERT_EQ(cyrillic.status, 0) << cyrillic.err;
    EXPECT_NE(cyrillic.out.find("DejaVu Sans"), std::string::npos) << cyrillic.out;
    // Without the added font file no installed font has this character, and an empty result is an
    // error that quotes the request.
    const RunResult none = RunProgram(kRender, {"--list-fonts", "--holding", "U+65E5"});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("--holding U+65E5"), std::string::npos) << none.err;
}
