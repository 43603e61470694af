/*
 * Decodes a PNG file with libpng into RGBA bytes that tests can compare whatever the file's own
 * pixel type. ReadPng owns the file, the row pointers and the message buffer and lends them to
 * Decode, which makes the libpng calls. A libpng error goes through OnError, which fills the
 * buffer and jumps back into Decode, where the read structs are freed and false is returned;
 * ReadPng then joins path and message into the error.
 */
#include "png_read.h"

#include <png.h>
#include <setjmp.h>
#include <stdio.h>

namespace {

void OnError(png_structp png, png_const_charp message)
{
    // 200 is the size of the buffer in ReadPng; the two have to change together.
    snprintf(static_cast<char *>(png_get_error_ptr(png)), 200, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// No objects with destructors between setjmp and the reads that may jump.
bool Decode(FILE *file, DecodedPng &out, std::vector<png_bytep> &rows, char *message)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, message, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // png and info aren't assigned between here and a jump, so both still hold their values when
    // it lands.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    out.bitDepth = png_get_bit_depth(png, info);
    out.colorType = png_get_color_type(png, info);
    // The file's own depth and color type have to be read before this point, since the
    // transformations change what libpng reports after the update.
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_strip_16(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    rows.resize(out.height);
    for (uint32_t y = 0; y < out.height; ++y)
        rows[y] = &out.rgba[static_cast<size_t>(y) * out.width * 4];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool ReadPng(const std::string &path, DecodedPng &png, std::string &error)
{
    FILE *file = fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<png_bytep> rows;
    char message[200] = "";
    const bool ok = Decode(file, png, rows, message);
    fclose(file);
    if (!ok)
        error = path + ": " + message;
    return ok;
}
