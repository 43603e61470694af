// Drawing the frames and writing the picture or pictures.
#ifndef ZNV_RENDER_RENDER_H
#define ZNV_RENDER_RENDER_H

#include <string>

#include "canvas.h"
#include "options.h"

// Draws `ansi` as the options say and writes the output. On failure
// `error` says what and where, and no output file is left half-written.
bool RenderText(const Options &options, const std::string &ansi, std::string &error);

// Writes the canvas to `path`: a PNG, or with --raw the frame buffer's
// bytes, whose layout goes in one line on standard error.
bool WritePicture(const Options &options, const Canvas &canvas, const std::string &path, std::string &error);

// OUT.png, frame 3 -> OUT-003.png.
std::string FrameFileName(const std::string &output, int frame);

#endif
