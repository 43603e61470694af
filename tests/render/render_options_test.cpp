// znv-render as users drive it: style words in the face, the face it says
// it drew, fonts from files, where the output goes, the small rules of the
// command line, and the chart and waterfall pictures.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "render_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace render_test;

const uint8_t kWhite[4] = {255, 255, 255, 255};
const uint8_t kRed[4] = {255, 0, 0, 255};

std::string Slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool JsonTrue(const std::string &json, const std::string &key)
{
    return json.find("\"" + key + "\": true") != std::string::npos;
}

TEST_F(RenderCli, StyleWordsOfTheFaceSetWeightAndSlantUnlessGiven)
{
    struct Case {
        std::vector<std::string> args;
        int weight;
        bool italic;
        bool boldFromFace, italicFromFace;
    };
    const Case cases[] = {
        {{"-F", "liberation_mono bold"}, 700, false, true, false},
        {{"-F", "Liberation Serif Bold Italic"}, 700, true, true, true},
        {{"-F", "dejavu-sans-oblique"}, 400, true, false, true},
        {{"-F", "DejaVu Sans BOLDFACE"}, 700, false, true, false},
        {{"-F", "dejavu bol"}, 400, false, false, false},
        {{"-F", "liberation bold", "--regular"}, 400, false, false, false},
        {{"-F", "liberation bold italic", "--regular"}, 400, false, false, false},
        {{"-F", "liberation bold", "--weight", "400"}, 400, false, false, false},
        {{"-F", "liberation bold", "--weight", "300"}, 300, false, false, false},
        {{"-F", "liberation italic", "--bold"}, 700, true, false, true},
        // Only the first ten words count, as in the library's matching.
        {{"-F", "a b c d e f g h i j bold"}, 400, false, false, false},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = {"--measure", "--json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("x");
        const RunResult r = RunProgram(kRender, args);
        SCOPED_TRACE(c.args[1] + (c.args.size() > 2 ? " " + c.args[2] : std::string()));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(JsonInt(r.out, "weight"), c.weight) << r.out;
        EXPECT_EQ(JsonTrue(r.out, "italic"), c.italic) << r.out;
        EXPECT_NE(r.out.find(std::string("\"styleFromFace\": {\"bold\": ") + (c.boldFromFace ? "true" : "false") +
                             ", \"italic\": " + (c.italicFromFace ? "true" : "false")),
                  std::string::npos)
            << r.out;
    }

    // The picture shows it: the style word draws what --bold draws, and
    // not what the plain face draws.
    const DecodedPng word = Render({"-F", "liberation_mono bold", "Bold?"}, "a.png");
    const DecodedPng flag = Render({"-F", "liberation_mono", "--bold", "Bold?"}, "b.png");
    const DecodedPng plain = Render({"-F", "liberation_mono", "Bold?"}, "c.png");
    EXPECT_EQ(word.rgba, flag.rgba);
    EXPECT_NE(word.rgba, plain.rgba);
    EXPECT_GT(InkBox(word, kWhite).count, InkBox(plain, kWhite).count);
}

TEST_F(RenderCli, OneLineNamesTheFaceDrawnWhenItIsNotTheOneAskedFor)
{
    const struct {
        const char *face;
        const char *line;
    } cases[] = {
        {"dejavu-sans", ""},
        {"LIBERATION_SERIF bold", ""},
        {"no such face",
         "znv-render: font 'no such face': no installed face matches; drawn with "
         "'Liberation Sans'\n"},
        // Nothing has a bold word that is not in its name.
        {"dejavu sans mono boldest bold", "drawn with 'Liberation Sans'\n"},
    };
    for (const auto &c : cases) {
        const RunResult r = RunProgram(kRender, {"-F", c.face, "-o", Path("out.png"), "Hi"});
        SCOPED_TRACE(c.face);
        EXPECT_EQ(r.status, 0);
        if (*c.line == 0) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
}

TEST_F(RenderCli, FontFileIsAddedForTheRunOnly)
{
    // Tinos is not in the test's font set.
    const std::vector<std::string> measure = {"--measure", "--json", "-F", "tinos", "x"};
    RunResult r = RunProgram(kRender, measure);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"matched\": null"), std::string::npos) << r.out;

    std::vector<std::string> withFile = {"--font-file", ZNV_TINOS};
    withFile.insert(withFile.end(), measure.begin(), measure.end());
    r = RunProgram(kRender, withFile);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"face\": \"Tinos\", \"matched\": \"Tinos\", \"asked\": true"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");

    r = RunProgram(kRender, {"--font-file", ZNV_TINOS, "--list-fonts", "tinos"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Tinos ", 0), 0u) << r.out;

    const DecodedPng tinos = Render({"--font-file", ZNV_TINOS, "-F", "Tinos", "Tinos"}, "a.png");
    const DecodedPng fallback = Render({"-F", "Tinos", "Tinos"}, "b.png");
    EXPECT_NE(tinos.rgba, fallback.rgba);

    // Files that hold no font stop the run before anything is drawn.
    std::ofstream(Path("not-a-font.ttf")) << "text";
    const struct {
        std::string file;
        const char *says;
    } failures[] = {
        {Path("not-a-font.ttf"), "not a font file the platform can load"},
        {Path("missing.ttf"), "no such file"},
    };
    for (const auto &f : failures) {
        r = RunProgram(kRender, {"--font-file", f.file, "-o", Path("out.png"), "Hi"});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("--font-file '" + f.file + "': " + f.says), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(Path("out.png")));
    }
}

TEST_F(RenderCli, OutputGoesToStandardOutputLinksFifosAndFiles)
{
    const std::vector<std::string> draw = {"--size", "60x40", "--at", "5,30", "Hi"};
    const DecodedPng file = Render(draw, "file.png");
    const std::string bytes = Slurp(Path("file.png"));

    std::vector<std::string> args = draw;
    args.insert(args.end(), {"-o", "-"});
    RunResult r = RunProgram(kRender, args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, bytes);
    // The same through the kernel's link to the open standard output.
    args.back() = "/dev/stdout";
    r = RunProgram(kRender, args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, bytes);

    // A link, relative to its folder, is followed: the file it names is
    // written, and a link that names no file yet makes it.
    fs::create_directory(Path("pictures"));
    std::ofstream(Path("pictures/target.png")) << "old";
    fs::permissions(Path("pictures/target.png"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("pictures/target.png", Path("link.png"));
    fs::create_symlink("new.png", Path("pictures/dangling.png"));
    for (const char *link : {"link.png", "pictures/dangling.png"}) {
        args = draw;
        args.insert(args.end(), {"-o", Path(link)});
        r = RunProgram(kRender, args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(fs::is_symlink(Path(link))) << link;
    }
    EXPECT_EQ(Slurp(Path("pictures/target.png")), bytes);
    EXPECT_EQ(fs::status(Path("pictures/target.png")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Slurp(Path("pictures/new.png")), bytes);

    // A FIFO is written straight into, not replaced.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = Slurp(Path("fifo")); });
    args = draw;
    args.insert(args.end(), {"-o", Path("fifo")});
    r = RunProgram(kRender, args);
    reader.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(received, bytes);
    EXPECT_EQ(fs::status(Path("fifo")).type(), fs::file_type::fifo);
}

TEST_F(RenderCli, RawWritesTheFrameBufferAsTheLibraryLeftIt)
{
    // Red ink on blue: each format's bytes, with the layout on stderr.
    const struct {
        const char *format;
        int code, bits;
        size_t stride;
    } cases[] = {
        {"1", 1, 1, 8}, {"8", 2, 8, 60}, {"24", 4, 24, 180}, {"32", 32, 32, 240}, {"32alt", 16, 32, 240},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        const std::vector<std::string> draw = {"--size", "60x40", "--at",     "5,30",   "-c", "#ff0000",
                                               "-b",     "blue",  "--format", c.format, "Hi"};
        const DecodedPng png = Render(draw);
        std::vector<std::string> args = draw;
        args.insert(args.end(), {"--raw", "-o", "-"});
        const RunResult r = RunProgram(kRender, args);
        ASSERT_EQ(r.status, 0) << r.err;
        char header[160];
        snprintf(header, sizeof header, "znv-render: raw format=%d bits=%d width=60 height=40 stride=%zu\n", c.code,
                 c.bits, c.stride);
        EXPECT_EQ(r.err, header);
        ASSERT_EQ(r.out.size(), c.stride * 40);
        // Every pixel: ink where the PNG has red, else the background
        // value, as the format stores them.
        long mismatches = 0, ink = 0;
        for (uint32_t y = 0; y < 40; ++y) {
            for (uint32_t x = 0; x < 60; ++x) {
                const bool red = memcmp(png.At(x, y), kRed, 4) == 0;
                ink += red;
                const uint8_t *row = reinterpret_cast<const uint8_t *>(r.out.data()) + y * c.stride;
                bool ok;
                if (c.bits == 1) {
                    ok = ((row[x / 8] >> (7 - x % 8)) & 1) == red;
                } else if (c.bits == 8) {
                    ok = row[x] == (red ? 1 : 0);
                } else if (c.bits == 24) {
                    const uint8_t bgr[3] = {static_cast<uint8_t>(red ? 0 : 255), 0,
                                            static_cast<uint8_t>(red ? 255 : 0)};
                    ok = memcmp(row + 3 * x, bgr, 3) == 0;
                } else {
                    uint32_t word;
                    memcpy(&word, row + 4 * x, 4);
                    ok = word == (red ? 0x0000FFu : 0xFF0000u);
                }
                mismatches += !ok;
            }
        }
        EXPECT_GT(ink, 50);
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(RenderCli, SmallRulesOfTheCommandLine)
{
    // A value attached to its letter, a byte-order mark, and the two
    // spellings of one request draw the same picture.
    const DecodedPng apart = Render({"-s", "20", "-F", "DejaVu Serif", "Hi"}, "a.png");
    const DecodedPng attached = Render({"-s20", "-FDejaVu Serif", "Hi"}, "b.png");
    EXPECT_EQ(apart.rgba, attached.rgba);
    std::ofstream(Path("bom.txt")) << "\xEF\xBB\xBFHi\n";
    const DecodedPng bom = Render({"-s", "20", "-F", "DejaVu Serif", "-f", Path("bom.txt")}, "c.png");
    EXPECT_EQ(apart.rgba, bom.rgba);
    EXPECT_EQ(apart.width, bom.width);

    struct Case {
        std::vector<std::string> args;
        std::string input;
        const char *says;
    };
    const Case cases[] = {
        {{"--weight", "1001", "Hi"}, "", "--weight '1001': wants a weight, 0 to 1000"},
        {{"--weight", "-1", "Hi"}, "", "--weight '-1'"},
        {{""}, "", "text: empty"},
        {{}, "\n", "standard input: empty"},
        {{}, "\xEF\xBB\xBF", "standard input: empty"},
        {{}, std::string((64u << 20) + 1, 'a'), "standard input: longer than 64 MiB"},
        {{"--chart", "0x10-0x20"}, "", "--chart '0x10-0x20'"},
        {{"--waterfall", "9-8"}, "", "--waterfall '9-8'"},
        {{"--frame-files", "--frames", "2", "-o", "-", "Hi"}, "", "--frame-files"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = {"-o", Path("out.png")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = RunProgram(kRender, args, c.input);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Success"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(Path("out.png"))) << c.says;
    }

    // A terminal on standard input gets told how to give text.
    const RunResult tty = RunProgramOnTerminal(kRender, {"-o", Path("out.png")});
    EXPECT_EQ(tty.status, 2);
    EXPECT_NE(tty.err.find("no text: give it as TEXT, with --file PATH, or piped"), std::string::npos) << tty.err;

    // A start point that puts ink off the top or left edge warns and draws.
    RunResult r = RunProgram(kRender, {"--at", "0,5", "-o", Path("cut.png"), "Hi"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("warning: --at 0,5 cuts the text"), std::string::npos) << r.err;
    r = RunProgram(kRender, {"--at", "10,40", "-o", Path("whole.png"), "Hi"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST_F(RenderCli, StepsTurnTheWayAsked)
{
    // Each pair must draw the same: the library's own step would read a
    // negative angle as 180 degrees plus its size and reflect a sum past
    // 180 degrees.
    const std::vector<std::string> base = {"--size", "120x120", "--at", "60,60", "-s", "24", "--format", "1", "Turn"};
    struct Pair {
        std::vector<std::string> a, b;
    };
    const Pair pairs[] = {
        {{"--step", "-30"}, {"--angle", "-30"}},
        {{"--step", "390"}, {"--angle", "30"}},
        {{"--angle", "200"}, {"--angle", "-160"}},
        {{"--angle", "100", "--step", "-1000"}, {"--angle", "-540"}},
        {{"--angle", "0.5", "--step", "179.75"}, {"--angle", "-179.75"}},
    };
    int index = 0;
    for (const Pair &p : pairs) {
        std::vector<std::string> a = base, b = base;
        a.insert(a.end(), p.a.begin(), p.a.end());
        b.insert(b.end(), p.b.begin(), p.b.end());
        const DecodedPng first = Render(a, "a" + std::to_string(index) + ".png");
        const DecodedPng second = Render(b, "b" + std::to_string(index) + ".png");
        EXPECT_GT(InkBox(first, kWhite).count, 30) << p.a[1];
        EXPECT_TRUE(first.rgba == second.rgba) << p.a[1] << " " << p.a.back();
        ++index;
    }
    // Frame 2 of a 100-degree step is at 200 degrees, not reflected to -20.
    std::vector<std::string> frames = base;
    frames.insert(frames.end(), {"--step", "100", "--frames", "2", "--frame-files"});
    frames.insert(frames.end(), {"-o", Path("f.png")});
    const RunResult r = RunProgram(kRender, frames);
    ASSERT_EQ(r.status, 0) << r.err;
    DecodedPng second, turned = Render(
                           [&] {
                               std::vector<std::string> v = base;
                               v.insert(v.end(), {"--angle", "200"});
                               return v;
                           }(),
                           "t.png");
    std::string error;
    ASSERT_TRUE(ReadPng(Path("f-002.png"), second, error)) << error;
    EXPECT_EQ(second.rgba, turned.rgba);
    std::vector<std::string> reflected = base;
    reflected.insert(reflected.end(), {"--angle", "-20"});
    EXPECT_NE(second.rgba, Render(reflected, "r.png").rgba);
}

// The grid's lines: the columns and rows whose every pixel between the
// first and last line is the line color.
std::vector<uint32_t> GridLines(const DecodedPng &png, const uint8_t line[4], bool vertical)
{
    std::vector<uint32_t> at;
    const uint32_t n = vertical ? png.width : png.height, m = vertical ? png.height : png.width;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t run = 0, best = 0;
        for (uint32_t j = 0; j < m; ++j) {
            const uint8_t *p = vertical ? png.At(i, j) : png.At(j, i);
            run = memcmp(p, line, 4) == 0 ? run + 1 : 0;
            best = std::max(best, run);
        }
        if (best > m / 3)
            at.push_back(i);
    }
    return at;
}

TEST_F(RenderCli, ChartPutsEachCodeOfTheRangeInItsCell)
{
    // Black on white: the grid lines are a grey between the two, so glyph
    // ink is told from the lines.
    const DecodedPng png = Render({"--chart", "0x41-0x5A", "-F", "DejaVu Sans Mono", "-s", "20"});
    const uint8_t grey[4] = {191, 191, 191, 255}, black[4] = {0, 0, 0, 255};
    const std::vector<uint32_t> columns = GridLines(png, grey, true);
    const std::vector<uint32_t> rows = GridLines(png, grey, false);
    ASSERT_EQ(columns.size(), 17u);
    ASSERT_EQ(rows.size(), 3u);  // rows 0x4_ and 0x5_
    for (unsigned row = 0; row < 2; ++row) {
        for (unsigned column = 0; column < 16; ++column) {
            const unsigned code = 0x40 + 16 * row + column;
            long ink = 0;
            for (uint32_t y = rows[row] + 1; y < rows[row + 1]; ++y)
                for (uint32_t x = columns[column] + 1; x < columns[column + 1]; ++x)
                    ink += memcmp(png.At(x, y), black, 4) == 0;
            EXPECT_EQ(ink > 10, code >= 0x41 && code <= 0x5A) << std::hex << code << ": " << ink;
        }
    }
    // Labels stand outside the grid: above it and left of it.
    EXPECT_GT(InkBox(png, kWhite, 0, 0, png.width, rows[0]).count, 50);
    EXPECT_GT(InkBox(png, kWhite, 0, rows[0], columns[0], png.height).count, 20);

    // The whole code page by default: rows 0x2_ to 0xF_.
    const DecodedPng all = Render({"--chart", "-F", "DejaVu Sans Mono", "-s", "20"}, "all.png");
    EXPECT_EQ(GridLines(all, grey, false).size(), 15u);
    EXPECT_EQ(all.width, png.width);
}

TEST_F(RenderCli, WaterfallDrawsOneLineForEachHeight)
{
    const DecodedPng png = Render({"--waterfall", "10-14", "--format", "1", "Hxg"});
    // Bands of rows with ink, one a line, none shorter than the one before.
    std::vector<uint32_t> bands;
    uint32_t start = 0;
    bool inBand = false;
    for (uint32_t y = 0; y <= png.height; ++y) {
        const bool ink = y < png.height && InkBox(png, kWhite, 0, y, png.width, y + 1).count > 0;
        if (ink && !inBand)
            start = y;
        else if (!ink && inBand)
            bands.push_back(y - start);
        inBand = ink;
    }
    ASSERT_EQ(bands.size(), 5u);
    for (size_t i = 1; i < bands.size(); ++i)
        EXPECT_GE(bands[i], bands[i - 1]) << i;
    EXPECT_GT(bands.back(), bands.front());
    // The default range and text give 25 lines.
    const DecodedPng wide = Render({"--waterfall", "--format", "1"}, "default.png");
    EXPECT_GT(wide.height, 25u * 10);
}

}  // namespace
