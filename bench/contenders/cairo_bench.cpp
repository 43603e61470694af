// cairo drawing the paragraph on an image surface over the host's frame,
// antialiasing off, with DejaVu Sans loaded from its file through cairo-ft.
// Each line is one cairo_show_text, as a cairo host would write it.
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>

#include "job.h"
#include "report.h"

namespace {

using job::Case;
using job::Frame;

// Builds one benchmark from each job case, turned ones included, and registers them before main
// runs. A run creates a Frame and then a Cairo whose surface writes straight into that frame's
// pixels, so the frame must outlive it. Timed draws pile up on the same pixels; a last untimed
// draw on a cleared frame gives the ink count.
struct Cairo {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    cairo_font_face_t *fontFace = nullptr;
    cairo_surface_t *surface = nullptr;
    cairo_t *cr = nullptr;

    Cairo(Frame &frame, int px)
    {
        if (FT_Init_FreeType(&library) || FT_New_Face(library, job::kDejaVuSans, 0, &face)) {
            std::fprintf(stderr, "cannot open %s\n", job::kDejaVuSans);
            std::abort();
        }
        fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
        surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(frame.pixels.data()),
                                                      CAIRO_FORMAT_RGB24, job::kSide, job::kSide, job::kSide * 4);
        cr = cairo_create(surface);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        // Text takes its antialiasing from the font options; the context setting above governs
        // only shapes, so both are needed for one-bit output.
        cairo_font_options_t *options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        cairo_set_font_face(cr, fontFace);
        cairo_set_font_size(cr, px);
        cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    }
    ~Cairo()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        cairo_font_face_destroy(fontFace);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    Cairo(const Cairo &) = delete;
    Cairo &operator=(const Cairo &) = delete;
};

void Draw(Cairo &cairo, const Case &c, double a)
{
    const job::Point start = job::StartPoint(c.turn);
    cairo_t *cr = cairo.cr;
    // Without the save and restore, each frame's translation and rotation would add to the last
    // one's.
    cairo_save(cr);
    cairo_translate(cr, start.x, start.y);
    cairo_rotate(cr, -a);  // cairo's y axis points down: counter-clockwise is negative
    const std::vector<std::string> &lines = job::Lines();
    for (size_t n = 0; n < lines.size(); ++n) {
        cairo_move_to(cr, 0.0, -double(c.px) * double(n));
        cairo_show_text(cr, lines[n].c_str());
    }
    cairo_restore(cr);
}

void CairoText(benchmark::State &state, Case c)
{
    Frame frame;
    Cairo cairo(frame, c.px);
    long k = 0;
    for (auto _ : state)
        Draw(cairo, c, job::FrameAngle(c.turn, k++));
    // Clear writes behind cairo's back: pending drawing must be flushed first, and the surface
    // marked dirty afterwards.
    cairo_surface_flush(cairo.surface);
    frame.Clear();
    cairo_surface_mark_dirty(cairo.surface);
    Draw(cairo, c, job::FrameAngle(c.turn, k));
    cairo_surface_flush(cairo.surface);
    job::Report(state, frame.Ink());
}

const bool registered = [] {
    for (const Case &c : job::Cases())
        benchmark::RegisterBenchmark((std::string("cairo/") + c.name).c_str(), CairoText, c);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
