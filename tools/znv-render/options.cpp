/*
 * Turns the command line into an Options value, or into a one-line error. ParseOptions walks the
 * arguments once with a Parser that holds the cursor and the caller's error string. It brings
 * short and long spellings to one name and value, then hands these to Apply, ApplyFlag or
 * ApplyPicture, which store the result through the small Parse helpers. Two steps wait until the
 * walk is over, because options may come in any order: the style words of the face are applied,
 * and combinations that cannot work together are refused. After a failure the Options may be
 * partly filled.
 */
#include "options.h"

#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "color.h"
#include "code_page.h"
#include "face_words.h"

namespace {

// HelpText returns this literal, and main prints it to standard output. It is not generated from
// the tables below, so a new option, limit or default has to be written here as well. Square
// brackets after a description hold the default.
const char kHelp[] =
    "usage: znv-render [options] -o OUT.png [TEXT]\n"
    "       znv-render --chart [FIRST-LAST] [options] -o OUT.png\n"
    "       znv-render --waterfall [FROM-TO] [options] -o OUT.png [TEXT]\n"
    "       znv-render --list-fonts [FACE] [--json]\n"
    "       znv-render --measure [options] [TEXT] [--json]\n"
    "Draws UTF-8 text (TEXT, --file, or piped in) with znv into a PNG.\n"
    "\n"
    "text   -f, --file PATH     read the text from PATH ('-': standard input)\n"
    "       --code-page CP      utf-8 (any script) [utf-8] or ansi (the locale's)\n"
    "       --replace           with ansi: what the code page lacks drawn as \"?\"\n"
    "       --strict            characters drawn wrong or missing, or another\n"
    "                           face drawn: an error (status 2), not a warning\n"
    "font   -F, --font DESC     loose face, e.g. \"dejavu-sans bold\" [DejaVu Sans];\n"
    "                           a bold, italic or oblique word sets the style\n"
    "       --font-file PATH    use this font file too (repeatable)\n"
    "       -s, --height N      font height in pixels [32]; negative: em height\n"
    "       --width N           average character width [0]\n"
    "       --weight N          0..1000 [400]; --bold is 700, --regular 400 upright\n"
    "       --italic --underline --strikeout\n"
    "       --escapement N      --char-orientation N   (tenths of a degree)\n"
    "colour -c, --color C       text colour [black]: #rrggbb, #rgb or a name\n"
    "       -b, --background C  image background [white], or transparent\n"
    "image  --size WxH          image size [the text's extent and --margin N, 8]\n"
    "       --format F          1, 8, 24, 32 or 32alt (format code 16) [32]\n"
    "       --target T          framebuffer, or dc (a DIB section, SetPixel)\n"
    "layout --at X,Y            start point: the pen on the first baseline\n"
    "       -d, --direction D   ltr, rtl, vertical, vertical-reversed (0..3)\n"
    "       --axes A            normal, mirror-x, flip-y, mirror-x-flip-y (0..3)\n"
    "       -a, --angle DEG     glyph rotation in degrees [0]\n"
    "       --step DEG          turn before every draw [0]; the tool hands each\n"
    "                           frame its angle in (-180, 180] and no step, as the\n"
    "                           library's own step reads an angle -u as 180+u\n"
    "                           degrees and brings a sum s past 180 back as 180-s\n"
    "       --frames N          draw N times into a contact sheet [1]\n"
    "       --columns N         columns of the contact sheet\n"
    "       --frame-files       write OUT-001.png, OUT-002.png ... instead\n"
    "other  -o, --output PATH   the PNG to write ('-': standard output)\n"
    "       --raw               write the frame buffer's bytes instead of a PNG\n"
    "       --chart [A-B]       a grid of characters (A-B, or U+0400-U+04FF)\n"
    "       --waterfall [A-B]   the text at each height from A to B [8-32]\n"
    "       --list-fonts [FACE] installed fonts (FACE's); --holding C: that have C\n"
    "       --measure           text extent and font metrics, no picture\n"
    "       --json              machine-readable --measure and --list-fonts\n"
    "       -h, --help          this text; --version: the program's version\n"
    "Errors print one line and exit with status 2.\n";

// Shared by the loop and the appliers: ApplyFlag and ApplyPicture move `index` on when they
// consume an optional argument, so the loop goes on behind it. ParseOptions fills this struct by
// member order, so reordering the members breaks that initialisation.
struct Parser {
    int argc;
    char **argv;
    int index;
    std::string &error;

    // Always returns false, so a caller can store the message and give up in one return statement.
    // `error` refers to the string passed to ParseOptions.
    bool Fail(const std::string &where, const std::string &what)
    {
        error = where + ": " + what;
        return false;
    }
};

// Reads a whole decimal number within low..high, both included. `value` is written on success
// alone, so a refused text leaves the earlier setting in place.
bool ParseInt(const std::string &text, long low, long high, int32_t &value)
{
    // Without this test an empty text, as in `--margin=`, would pass as 0: strtol converts nothing
    // and `end` points straight at the terminator.
    if (text.empty())
        return false;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    char *end = nullptr;
    const long v = strtol(text.c_str(), &end, 10);
    // The `end` test refuses trailing characters, as in "32px". The limits are checked while the
    // number is still a long, before the cast could cut it down to 32 bits.
    if (errno != 0 || *end != '\0' || v < low || v > high)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

// The floating-point counterpart of ParseInt, for --angle and --step. Exponents are accepted, so
// "1e2" is 100 degrees.
bool ParseDouble(const std::string &text, double &value)
{
    if (text.empty())
        return false;
    errno = 0;
    char *end = nullptr;
    const double v = strtod(text.c_str(), &end);
    // strtod accepts "nan" and "inf" as numbers. `v != v` is true for NaN alone, which would slip
    // through both comparisons; infinity fails the 1e9 limits.
    if (errno != 0 || *end != '\0' || v != v || v > 1e9 || v < -1e9)
        return false;
    value = v;
    return true;
}

// Splits at the first separator and applies the same limits to both halves: "640x480" gives 640
// and 480. In "1x2x3" the second half is "2x3", which ParseInt refuses. If the second half fails,
// `a` has already been written.
bool ParsePair(const std::string &text, char separator, long low, long high, int32_t &a, int32_t &b)
{
    const size_t at = text.find(separator);
    if (at == std::string::npos)
        return false;
    return ParseInt(text.substr(0, at), low, high, a) && ParseInt(text.substr(at + 1), low, high, b);
}

// A code given by name or by its number.
bool ParseCode(const std::string &text, const char *const *names, int count, int32_t &code)
{
    // The position in `names` is the code, so `count` must equal the length of the array. With
    // kDirections, "vertical" and "2" both give 2.
    for (int i = 0; i < count; ++i) {
        if (text == names[i]) {
            code = i;
            return true;
        }
    }
    return ParseInt(text, 0, count - 1, code);
}

// The order is the numeric code stored in Options, which layout.cpp compares with the ZNV_DIR
// constants; inserting or sorting entries would change what the names mean.
const char *const kDirections[] = {"ltr", "rtl", "vertical", "vertical-reversed"};
// The index works as two bits: layout.cpp negates x for bit 1 and y for bit 2, so
// "mirror-x-flip-y" at index 3 does both.
const char *const kAxes[] = {"normal", "mirror-x", "flip-y", "mirror-x-flip-y"};

// Maps the names a user types to format codes, which mostly differ from the bit counts: "8" gives
// 2 and "24" gives 4. The codes themselves are not accepted, so "16" is refused and "32alt" is the
// way to reach code 16.
bool ParseFormat(const std::string &text, int32_t &code)
{
    struct {
        const char *name;
        int32_t code;
    } const table[] = {
        {"1", 1}, {"8", 2}, {"24", 4}, {"32", 32}, {"32alt", 16},
    };
    for (const auto &entry : table) {
        if (text == entry.name) {
            code = entry.code;
            return true;
        }
    }
    return false;
}

// Options that take a value; the rest are flags.
const char *const kValued[] = {
    "--file",   "--font",      "--height",     "--width",   "--weight", "--escapement", "--char-orientation",
    "--color",  "--colour",    "--background", "--size",    "--margin", "--format",     "--target",
    "--at",     "--direction", "--axes",       "--angle",   "--step",   "--frames",     "--columns",
    "--output", "--font-file", "--code-page",  "--holding",
};

// Short spellings are replaced by the long name before dispatch, so the appliers need to know long
// names alone. The comparison is case-sensitive, which keeps -f and -F apart.
const struct {
    const char *shortName;
    const char *longName;
} kShort[] = {
    {"-f", "--file"},      {"-F", "--font"},  {"-s", "--height"}, {"-c", "--color"}, {"-b", "--background"},
    {"-d", "--direction"}, {"-a", "--angle"}, {"-o", "--output"}, {"-h", "--help"},
};

// Decides whether the loop must fetch a value. --chart and --waterfall are missing from the list
// because their value is optional; the loop handles them before it asks here.
bool Takes(const std::string &name)
{
    for (const char *v : kValued)
        if (name == v)
            return true;
    return false;
}

// Stores one option whose name has passed Takes. A name with no branch here falls through to the
// final `return true`, so a new entry in kValued needs its branch too or it would be swallowed
// silently. Repeating an option overwrites the earlier value, except for --font-file, which
// collects.
bool Apply(Parser &p, const std::string &name, const std::string &value, Options &o)
{
    const std::string where = name + " '" + value + "'";
    if (name == "--file") {
        o.textFile = value;
    } else if (name == "--font") {
        if (value.size() > 63)
            return p.Fail(name, "a face description holds at most 63 characters");
        // Also true for an empty value, so `--font=` is refused along with descriptions made of
        // separators alone.
        if (value.find_first_not_of(" \t-_") == std::string::npos)
            return p.Fail(name, "wants a face description; leave it out for DejaVu Sans");
        o.face = value;
    } else if (name == "--height") {
        if (!ParseInt(value, -4096, 4096, o.height) || o.height == 0)
            return p.Fail(where, "wants a nonzero whole number of pixels, -4096 to 4096");
    } else if (name == "--width") {
        if (!ParseInt(value, 0, 4096, o.width))
            return p.Fail(where, "wants a whole number, 0 to 4096");
    } else if (name == "--weight") {
        if (!ParseInt(value, 0, 1000, o.weight))
            return p.Fail(where, "wants a weight, 0 to 1000");
        // Tells the end of ParseOptions that a bold word in the face must not replace this weight.
        o.weightGiven = true;
    } else if (name == "--font-file") {
        if (value.empty())
            return p.Fail(name, "wants a file name");
        o.fontFiles.push_back(value);
    } else if (name == "--escapement") {
        if (!ParseInt(value, -3600, 3600, o.escapement))
            return p.Fail(where, "wants tenths of a degree, -3600 to 3600");
    } else if (name == "--char-orientation") {
        if (!ParseInt(value, -3600, 3600, o.charOrientation))
            return p.Fail(where, "wants tenths of a degree, -3600 to 3600");
    } else if (name == "--color" || name == "--colour") {
        if (!ParseColor(value, o.color, nullptr))
            return p.Fail(where, "wants #rrggbb, #rgb or a colour name such as red");
    } else if (name == "--background") {
        // The flag's address goes along so that "transparent" can be recorded. Whether the format
        // and target allow it is checked after the loop, when both are settled.
        if (!ParseColor(value, o.background, &o.transparent))
            return p.Fail(where, "wants #rrggbb, #rgb, a colour name or transparent");
    } else if (name == "--size") {
        // These limits hold for each side alone. Arrange in layout.cpp also caps the area at 2^26
        // pixels, so 16384x16384 passes here and is refused there.
        if (!ParsePair(value, 'x', 1, 16384, o.imageWidth, o.imageHeight))
            return p.Fail(where, "wants WIDTHxHEIGHT, each 1 to 16384");
        o.haveSize = true;
    } else if (name == "--margin") {
        if (!ParseInt(value, 0, 4096, o.margin))
            return p.Fail(where, "wants a whole number, 0 to 4096");
    } else if (name == "--format") {
        if (!ParseFormat(value, o.format))
            return p.Fail(where, "wants 1, 8, 24, 32 or 32alt");
    } else if (name == "--target") {
        if (value == "framebuffer" || value == "fb")
            o.target = TargetKind::FrameBuffer;
        else if (value == "dc")
            o.target = TargetKind::DeviceContext;
        else
            return p.Fail(where, "wants framebuffer or dc");
    } else if (name == "--at") {
        if (!ParsePair(value, ',', -100000, 100000, o.startX, o.startY))
            return p.Fail(where, "wants X,Y in pixels");
        // When both haveStart and haveSize are set, PlanLayout takes the numbers as given and
        // skips its trial draw.
        o.haveStart = true;
    } else if (name == "--direction") {
        if (!ParseCode(value, kDirections, 4, o.direction))
            return p.Fail(where, "wants ltr, rtl, vertical or vertical-reversed");
    } else if (name == "--axes") {
        if (!ParseCode(value, kAxes, 4, o.orientation))
            return p.Fail(where, "wants normal, mirror-x, flip-y or mirror-x-flip-y");
    } else if (name == "--angle") {
        if (!ParseDouble(value, o.angle))
            return p.Fail(where, "wants a number of degrees");
    } else if (name == "--step") {
        if (!ParseDouble(value, o.step))
            return p.Fail(where, "wants a number of degrees");
    } else if (name == "--frames") {
        if (!ParseInt(value, 1, 1000, o.frames))
            return p.Fail(where, "wants a whole number, 1 to 1000");
    } else if (name == "--columns") {
        // Zero is refused because Arrange in layout.cpp reads zero columns as "choose from the
        // frame count": 10 frames then give 4 columns and 3 rows.
        if (!ParseInt(value, 1, 1000, o.columns))
            return p.Fail(where, "wants a whole number, 1 to 1000");
    } else if (name == "--code-page") {
        if (value != "ansi" && value != "utf-8" && value != "UTF-8")
            return p.Fail(where, "wants utf-8 or ansi");
        o.ansiCodePage = value == "ansi";
    } else if (name == "--holding") {
        if (!ParseCharacter(value, o.holding) || o.holding == 0)
            return p.Fail(where, "wants one character, or U+XXXX");
    } else if (name == "--output") {
        if (value.empty())
            return p.Fail(name, "wants a file name");
        o.output = value;
    }
    return true;
}

// Stores an option without a value. The options that choose an action overwrite one another, so
// the last one given wins: `--chart --measure` measures, and needs no output. --bold, --italic and
// --regular also set the Given marks, which keep style words in the face from overriding them.
bool ApplyFlag(Parser &p, const std::string &name, Options &o)
{
    if (name == "--help")
        o.action = Action::Help;
    else if (name == "--version")
        o.action = Action::Version;
    else if (name == "--replace")
        o.replaceUnmappable = true;
    else if (name == "--strict")
        o.strict = true;
    else if (name == "--bold")
        o.weight = 700, o.weightGiven = true;
    else if (name == "--italic")
        o.italic = true, o.italicGiven = true;
    else if (name == "--regular")
        o.weight = 400, o.italic = false, o.weightGiven = o.italicGiven = true;
    else if (name == "--raw")
        o.raw = true;
    else if (name == "--underline")
        o.underline = true;
    else if (name == "--strikeout")
        o.strikeOut = true;
    else if (name == "--frame-files")
        o.frameFiles = true;
    else if (name == "--json")
        o.json = true;
    else if (name == "--measure")
        o.action = Action::Measure;
    else if (name == "--list-fonts") {
        // A face given later, after other options, arrives as TEXT instead; Run in main.cpp then
        // copies it to an empty listFace.
        o.action = Action::ListFonts;
        // An optional face follows, unless it looks like an option.
        if (p.index < p.argc && p.argv[p.index][0] != '-')
            o.listFace = p.argv[p.index++];
    } else
        return p.Fail("option '" + name + "'", "unknown (see --help)");
    return true;
}

// Reads FIRST-LAST with both ends included; a single number is refused. Base 0 lets each end be
// decimal, 0x hexadecimal or, after a leading 0, octal: "0x20-0x7E" gives 32 and 126.
bool ParseRange(const std::string &text, long low, long high, int32_t &first, int32_t &last)
{
    // The search starts at 1 so that a leading minus sign is not taken for the dash between the
    // ends.
    const size_t dash = text.find('-', 1);
    if (dash == std::string::npos)
        return false;
    errno = 0;
    char *end = nullptr;
    const std::string a = text.substr(0, dash), b = text.substr(dash + 1);
    const long x = strtol(a.c_str(), &end, 0);
    // `end` has to be tested before the second strtol overwrites it. errno can wait, since a
    // successful call leaves it alone.
    if (a.empty() || *end != '\0')
        return false;
    const long y = strtol(b.c_str(), &end, 0);
    // With x <= y, testing x against `low` and y against `high` keeps both ends within the limits.
    if (b.empty() || *end != '\0' || errno != 0 || x < low || y > high || x > y)
        return false;
    first = static_cast<int32_t>(x);
    last = static_cast<int32_t>(y);
    return true;
}

// --chart and --waterfall take an optional range: attached with '=', or
// the next argument when it starts with a digit.
// U+XXXX-U+YYYY: a range of scalar values for a chart in UTF-8 mode, at
// most 4096 of them.
bool ParseUnicodeRange(const std::string &text, int32_t &first, int32_t &last)
{
    const size_t dash = text.find('-', 2);
    if (dash == std::string::npos)
        return false;
    uint32_t a = 0, b = 0;
    if (!ParseCharacter(text.substr(0, dash), a) || !ParseCharacter(text.substr(dash + 1), b))
        return false;
    if (text[0] != 'U' && text[0] != 'u')
        return false;
    // The order test comes before the subtraction, which is unsigned and would wrap if a were
    // larger. The difference is one less than the count: U+0400-U+13FF differs by 4095 and is the
    // full 4096 characters.
    if (a < 0x20 || a > b || b - a >= 4096)
        return false;
    first = int32_t(a);
    last = int32_t(b);
    return true;
}

// Decides whether the argument after --chart or --waterfall is its range. The cast is needed
// because isdigit is undefined for negative char values; argument[1] is read after a U or u, so it
// is at worst the terminator.
bool StartsRange(const char *argument)
{
    return isdigit(static_cast<unsigned char>(argument[0])) ||
           ((argument[0] == 'U' || argument[0] == 'u') && argument[1] == '+');
}

bool ApplyPicture(Parser &p, const std::string &name, bool haveValue, std::string value, Options &o)
{
    // A value attached with '=' leaves the next argument alone. Otherwise any argument that starts
    // like a range is consumed, so a TEXT such as "2024" must not directly follow --waterfall; in
    // `--waterfall -o a.png 2024` it stays the text.
    if (!haveValue && p.index < p.argc && StartsRange(p.argv[p.index]))
        value = p.argv[p.index++], haveValue = true;
    if (name == "--chart") {
        o.action = Action::Chart;
        // The notation picks the limits: U+ ranges may go past 0xFF, while "0x400-0x4FF" is
        // refused. An attached but empty value reads as a terminator here and then fails in
        // ParseRange.
        if (haveValue && (value[0] == 'U' || value[0] == 'u')) {
            if (!ParseUnicodeRange(value, o.chartFirst, o.chartLast))
                return p.Fail(name + " '" + value + "'",
                              "wants U+FIRST-U+LAST from U+0020 on, at most 4096 characters");
        } else if (haveValue && !ParseRange(value, 0x20, 0xFF, o.chartFirst, o.chartLast))
            return p.Fail(name + " '" + value + "'", "wants codes FIRST-LAST within 0x20-0xFF, or U+FIRST-U+LAST");
    } else {
        o.action = Action::Waterfall;
        if (haveValue && !ParseRange(value, 1, 200, o.waterfallFrom, o.waterfallTo))
            return p.Fail(name + " '" + value + "'", "wants heights FROM-TO within 1-200");
    }
    return true;
}

}  // namespace

// Changes just the fields that the arguments mention, so `options` must arrive holding its
// defaults. argv[0] is skipped, and the first problem found ends the parse.
bool ParseOptions(int argc, char **argv, Options &options, std::string &error)
{
    Parser p{argc, argv, 1, error};
    bool onlyText = false;
    while (p.index < argc) {
        std::string arg = argv[p.index++];
        // A lone "-" and an empty argument count as TEXT, as does everything after "--". haveText
        // records that a text was given even if it is empty.
        if (onlyText || arg.empty() || arg[0] != '-' || arg == "-") {
            if (options.haveText)
                return p.Fail("argument '" + arg + "'", "only one TEXT may be given (quote it)");
            options.text = arg;
            options.haveText = true;
            continue;
        }
        if (arg == "--") {
            onlyText = true;
            continue;
        }
        std::string value;
        bool haveValue = false;
        if (arg.compare(0, 2, "--") == 0) {
            // Splitting at the first '=' leaves later ones in the value: `--font-file=a=b.ttf`
            // names the file "a=b.ttf".
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                haveValue = true;
            }
        } else {
            bool known = false;
            // For "-s32" the first two characters match -s, and --height takes a value, so "32"
            // becomes that value. Flags cannot be run together: "-hx" matches nothing, because
            // --help takes no value.
            for (const auto &s : kShort) {
                // A value may stand right after the letter, as in -s32.
                if (arg.compare(0, 2, s.shortName) == 0 && (arg.size() == 2 || Takes(s.longName))) {
                    if (arg.size() > 2) {
                        value = arg.substr(2);
                        haveValue = true;
                    }
                    arg = s.longName;
                    known = true;
                    break;
                }
            }
            if (!known)
                return p.Fail("option '" + arg + "'", "unknown (see --help)");
        }
        if (arg == "--chart" || arg == "--waterfall") {
            if (!ApplyPicture(p, arg, haveValue, value, options))
                return false;
        } else if (Takes(arg)) {
            if (!haveValue) {
                if (p.index >= argc)
                    return p.Fail("option '" + arg + "'", "needs a value");
                // The next argument is taken whatever it looks like, so negative values such as
                // `--angle -90` and the "-" of `--file -` work.
                value = argv[p.index++];
            }
            if (!Apply(p, arg, value, options))
                return false;
        } else {
            // This covers --list-fonts too: its face must be a separate argument, not attached
            // with '='.
            if (haveValue)
                return p.Fail("option '" + arg + "'", "takes no value");
            if (!ApplyFlag(p, arg, options))
                return false;
        }
    }
    // Style words in the face do what they say unless an option does.
    const StyleWords words = FindStyleWords(FaceWords(options.face));
    // Runs after the loop, so the order of the options does not matter: "dejavu-sans bold" with
    // --weight 300 stays at 300, and with no weight option becomes 700. The FromFace mark records
    // where the style came from.
    if (words.bold >= 0 && !options.weightGiven) {
        options.weight = 700;
        options.weightFromFace = true;
    }
    if ((words.italic >= 0 || words.oblique >= 0) && !options.italicGiven) {
        options.italic = true;
        options.italicFromFace = true;
    }
    if (options.haveText && !options.textFile.empty())
        return p.Fail("--file", "give the text either as TEXT or with --file, not both");
    // Measuring, listing fonts, help and version write no picture and so need no --output.
    const bool picture = options.action == Action::Render || options.action == Action::Chart ||
                         options.action == Action::Waterfall;
    if (picture && options.output.empty())
        return p.Fail("command line", "no output: give -o FILE.png");
    if (options.frameFiles && options.output == "-")
        return p.Fail("--frame-files", "writes one file a frame; give -o NAME, not -");
    if (options.raw && options.target == TargetKind::DeviceContext)
        return p.Fail("--raw", "writes the frame buffer's bytes; leave --target dc out");
    // Both of these actions insist on a single frame and the frame buffer; an explicit `--frames
    // 1` still passes.
    if ((options.action == Action::Chart || options.action == Action::Waterfall) &&
        (options.frames != 1 || options.target == TargetKind::DeviceContext))
        return p.Fail("command line", "--frames and --target dc are for drawing text");
    // Code 4 is what ParseFormat stores for "24".
    if (options.transparent && (options.format == 4 || options.target == TargetKind::DeviceContext))
        return p.Fail("--background transparent", "needs --format 1, 8, 32 or 32alt on the frame buffer");
    // An explicit `--format 32` passes as well, since the code is compared and not whether the
    // option was given.
    if (options.target == TargetKind::DeviceContext && options.format != 32)
        return p.Fail("--target dc", "draws into a 32-bit DIB section; leave --format out");
    return true;
}

// Points to static storage, so the caller must not free it.
const char *HelpText()
{
    return kHelp;
}
