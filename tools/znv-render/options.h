// The command line of znv-render, parsed into one plain record.
#ifndef ZNV_RENDER_OPTIONS_H
#define ZNV_RENDER_OPTIONS_H

#include <stdint.h>

#include <string>
#include <vector>

enum class Action { Render, ListFonts, Measure, Chart, Waterfall, Help, Version };
enum class TargetKind { FrameBuffer, DeviceContext };

struct Options {
    Action action = Action::Render;
    bool json = false;

    // Text: exactly one source; standard input when neither is given.
    bool haveText = false;
    std::string text;
    std::string textFile;  // "-" is standard input
    bool replaceUnmappable = false;
    bool strict = false;  // warnings about what is drawn are errors

    // Font description fields.
    std::string face = "DejaVu Sans";
    int32_t height = 32;
    int32_t width = 0;
    int32_t weight = 400;
    bool italic = false;
    bool weightGiven = false;     // --weight, --bold or --regular
    bool italicGiven = false;     // --italic or --regular
    bool weightFromFace = false;  // a style word of the face set them
    bool italicFromFace = false;
    bool underline = false;
    bool strikeOut = false;
    int32_t escapement = 0;       // tenths of a degree
    int32_t charOrientation = 0;  // tenths of a degree

    uint32_t color = 0x000000;  // COLORREF
    uint32_t background = 0xFFFFFF;
    bool transparent = false;

    // Image.
    bool haveSize = false;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    int32_t margin = 8;
    int32_t format = 32;  // the target's format code
    TargetKind target = TargetKind::FrameBuffer;

    // Layout and rotation.
    double angle = 0.0;  // degrees
    double step = 0.0;   // degrees
    int32_t frames = 1;
    int32_t columns = 0;  // 0: about the square root of frames
    bool frameFiles = false;
    int32_t orientation = 0;  // axis orientation code 0..3
    int32_t direction = 0;    // text direction code 0..3
    bool haveStart = false;
    int32_t startX = 0;
    int32_t startY = 0;

    std::string output;                  // "-" is standard output
    bool raw = false;                    // the frame buffer's bytes, not a PNG
    std::string listFace;                // --list-fonts FACE; empty: all faces
    uint32_t holding = 0;                // --holding C: only fonts that have C (0: any)
    bool ansiCodePage = false;           // --code-page ansi: the locale's code page, not UTF-8
    std::vector<std::string> fontFiles;  // --font-file, added for this run

    // --chart FIRST-LAST (Unicode scalar values in UTF-8 mode, bytes of the
    // code page otherwise) and --waterfall FROM-TO.
    int32_t chartFirst = 0x20;
    int32_t chartLast = 0xFF;
    int32_t waterfallFrom = 8;
    int32_t waterfallTo = 32;
};

// Fills `options` from the arguments. On a bad command line returns false
// with `error` set to one line saying what is wrong and where.
bool ParseOptions(int argc, char **argv, Options &options, std::string &error);

// The --help text.
const char *HelpText();

#endif
