#include "png_writer.h"

#include <errno.h>
#include <png.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct PngFailure {
    char message[200];
};

void OnPngError(png_structp png, png_const_charp message)
{
    PngFailure *failure = static_cast<PngFailure *>(png_get_error_ptr(png));
    snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Encodes to an open stream. Kept free of C++ objects with destructors,
// since libpng reports errors by longjmp.
bool Encode(FILE *stream, const PngImage &image, const png_bytep *rows, PngFailure &failure)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError,
                                              OnPngWarning);
    if (!png) {
        snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, stream);
    int colourType = PNG_COLOR_TYPE_RGB;
    if (image.type == PngType::Palette)
        colourType = PNG_COLOR_TYPE_PALETTE;
    else if (image.type == PngType::Rgba)
        colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), image.bitDepth, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.type == PngType::Palette) {
        png_color entries[256];
        const int count = static_cast<int>(image.palette.size() / 3);
        for (int i = 0; i < count && i < 256; ++i) {
            entries[i].red = image.palette[3 * i];
            entries[i].green = image.palette[3 * i + 1];
            entries[i].blue = image.palette[3 * i + 2];
        }
        png_set_PLTE(png, info, entries, count);
        if (!image.alpha.empty())
            png_set_tRNS(png, info, image.alpha.data(), static_cast<int>(image.alpha.size()),
                         nullptr);
    }
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::string Directory(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

bool WritePngAtomically(const std::string &path, const PngImage &image, std::string &error)
{
    const std::string where = "output '" + path + "'";
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int32_t y = 0; y < image.height; ++y)
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(image.pixels.data() + static_cast<size_t>(y) * image.rowBytes);

    // The temporary lies beside the output so that the rename stays on one
    // file system and replaces the output in one step.
    std::string temporary = path + ".tmp-XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        error = where + ": cannot create a file in '" + Directory(path) + "': " + strerror(errno);
        return false;
    }
    temporary = name.data();
    FILE *stream = fdopen(fd, "wb");
    if (!stream) {
        error = where + ": cannot write: " + strerror(errno);
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    PngFailure failure = {};
    bool ok = Encode(stream, image, rows.data(), failure);
    if (!ok)
        error = where + ": cannot encode: " + failure.message;
    if (fflush(stream) != 0 || ferror(stream)) {
        if (ok)
            error = where + ": cannot write: " + strerror(errno);
        ok = false;
    }
    if (fclose(stream) != 0 && ok) {
        error = where + ": cannot write: " + strerror(errno);
        ok = false;
    }
    // mkstemp makes the file private; give it the usual permissions.
    if (ok) {
        const mode_t mask = umask(0);
        umask(mask);
        chmod(temporary.c_str(), 0666 & ~mask);
    }
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
        error = where + ": cannot replace: " + strerror(errno);
        ok = false;
    }
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}
