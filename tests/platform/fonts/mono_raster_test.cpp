// The platform's own one-bit rasteriser against FreeType's: glyphs of every
// font file of the font sets, hinted for the mono target as the platform
// loads them, turned by angles spread over a full turn and placed as the
// platform places them, must come out with FreeType's bits. Each outline
// is also tried under the other drop-out modes and precisions its flags can
// ask for. ZNV_MONO_RASTER_SWEEP=1 runs every glyph (every 25th of the
// large CJK faces) at 12, 16 and 24 px, at every whole degree and at 40
// fractional angles (most of an hour); ZNV_MONO_RASTER_SWEEP=k/n runs the
// k-th of n shards of it, and ZNV_MONO_RASTER_SIZES=8,48 other sizes.
#include <gtest/gtest.h>

#include "platform/fonts/mono_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

struct Tally {
    long compared = 0;  // glyphs the platform's rasteriser drew
    long leftOver = 0;  // glyphs it left to FreeType
    long differing = 0;
    long placed = 0;  // outlines the platform placed itself
};

std::vector<std::string> FontFiles()
{
    std::set<std::string> files;
    for (const auto &set : std::filesystem::directory_iterator(ZNV_FONTSETS_DIR)) {
        const auto fonts = set.path() / "fonts";
        if (!std::filesystem::is_directory(fonts))
            continue;
        for (const auto &file : std::filesystem::directory_iterator(fonts))
            files.insert(std::filesystem::canonical(file.path()).string());
    }
    return {files.begin(), files.end()};
}

// The rotation the library asks for at `degrees`, in 16.16.
FT_Matrix Turn(double degrees)
{
    const double r = degrees * M_PI / 180.0;
    const FT_Fixed c = FT_Fixed(std::lround(std::cos(r) * 65536.0));
    const FT_Fixed s = FT_Fixed(std::lround(std::sin(r) * 65536.0));
    return FT_Matrix{c, -s, s, c};
}

class MonoRaster : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&library), 0); }
    void TearDown() override { FT_Done_FreeType(library); }

    // One outline both ways; `flags` replaces the outline's own flags.
    void Compare(const FT_Outline &loaded, const FT_Matrix *turn, int flags, const std::string &what)
    {
        FT_Outline o;
        if (FT_Outline_New(library, FT_UInt(loaded.n_points), loaded.n_contours, &o))
            return;
        FT_Outline_Copy(&loaded, &o);
        const int owner = o.flags & FT_OUTLINE_OWNER;  // FT_Outline_Done frees only with it
        o.flags = flags;
        if (turn)
            FT_Outline_Transform(&o, turn);
        FT_BBox box;
        FT_Outline_Get_CBox(&o, &box);
        box.xMin &= -64;
        box.yMin &= -64;
        box.xMax = (box.xMax + 63) & -64;
        box.yMax = (box.yMax + 63) & -64;
        // Bitmaps a little smaller than the box too: outlines that cross
        // the edges (the platform clips glyphs to the font's ascent).
        const int shrink = int((box.xMax ^ box.yMin) >> 6 & 1);
        FT_Outline_Translate(&o, -box.xMin - shrink * 64, -box.yMin - shrink * 64);
        // The platform's own placement of the points: FreeType's, point for point.
        std::vector<FT_Vector> placed(size_t(loaded.n_points));
        if (znvgdi::PlacePoints(loaded.points, placed.size(), turn, -box.xMin - shrink * 64, -box.yMin - shrink * 64,
                                placed.data())) {
            ++tally.placed;
            if (!placed.empty() && std::memcmp(placed.data(), o.points, placed.size() * sizeof(FT_Vector)) != 0 &&
                ++tally.differing <= 10)
                ADD_FAILURE() << what << ": points placed otherwise than by FreeType";
        }
        const unsigned width = unsigned((box.xMax - box.xMin) >> 6) - unsigned(shrink);
        const unsigned rows = unsigned((box.yMax - box.yMin) >> 6) - unsigned(shrink);
        if (width && rows && width <= znvgdi::kSmallMonoSide && rows <= znvgdi::kSmallMonoSide) {
            const int pitch = int((width + 31) / 32 * 4);
            std::vector<uint8_t> theirs(size_t(pitch) * rows), ours(theirs.size());
            FT_Bitmap bitmap{};
            bitmap.width = width;
            bitmap.rows = rows;
            bitmap.pitch = pitch;
            bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
            bitmap.buffer = theirs.data();
            FT_Outline_Get_Bitmap(library, &o, &bitmap);
            if (!znvgdi::RasteriseSmallMono(o, width, rows, pitch, ours.data())) {
                ++tally.leftOver;
            } else if (++tally.compared, ours != theirs) {
                if (++tally.differing <= 10)
                    ADD_FAILURE() << what << " flags " << std::hex << flags << std::dec << " " << width << "x" << rows
                                  << ": bits differ from FreeType's";
            }
        }
        o.flags |= owner;
        FT_Outline_Done(library, &o);
    }

    FT_Library library = nullptr;
    Tally tally;
};

TEST_F(MonoRaster, GivesFreeTypesBitsForTurnedGlyphs)
{
    const char *sweepShard = std::getenv("ZNV_MONO_RASTER_SWEEP");
    const bool sweep = sweepShard != nullptr;
    long shard = 0, shards = 1;
    if (sweep && std::sscanf(sweepShard, "%ld/%ld", &shard, &shards) != 2)
        shard = 0, shards = 1;
    std::vector<double> angles;
    if (sweep) {
        for (int d = 0; d < 360; ++d)
            angles.push_back(d);
        for (int k = 0; k < 40; ++k)
            angles.push_back(k * 9.0 + 0.05 * 180.0 / M_PI * (k % 7 + 1) / 8.0);
    } else {
        for (int d = 0; d < 360; d += 23)
            angles.push_back(d);
        angles.push_back(0.05 * 180.0 / M_PI);  // the benchmark's step
        angles.push_back(90.0);
        angles.push_back(180.0);
        angles.push_back(270.0);
        angles.push_back(359.5);
    }
    std::vector<int> sizes = sweep ? std::vector<int>{12, 16, 24} : std::vector<int>{8, 12, 16, 24, 48};
    if (const char *asked = std::getenv("ZNV_MONO_RASTER_SIZES")) {  // e.g. "8,48"
        sizes.clear();
        for (const char *p = asked; *p;) {
            char *end;
            const long px = std::strtol(p, &end, 10);
            if (end == p)
                break;
            sizes.push_back(int(px));
            p = *end ? end + 1 : end;
        }
    }
    // The outline's flags as loaded first, then the other modes.
    const int variants[] = {-1,
                            FT_OUTLINE_HIGH_PRECISION | FT_OUTLINE_SMART_DROPOUTS,
                            FT_OUTLINE_HIGH_PRECISION | FT_OUTLINE_INCLUDE_STUBS,
                            FT_OUTLINE_SMART_DROPOUTS | FT_OUTLINE_INCLUDE_STUBS,
                            FT_OUTLINE_HIGH_PRECISION | FT_OUTLINE_IGNORE_DROPOUTS,
                            FT_OUTLINE_SINGLE_PASS,
                            0};
    const std::vector<std::string> files = FontFiles();
    ASSERT_GT(files.size(), 20u);
    unsigned round = 0;
    for (const std::string &file : files) {
        FT_Face probe;
        if (FT_New_Face(library, file.c_str(), -1, &probe))
            continue;
        const FT_Long faces = probe->num_faces;
        FT_Done_Face(probe);
        for (FT_Long index = 0; index < faces; ++index) {
            FT_Face face;
            if (FT_New_Face(library, file.c_str(), index, &face))
                continue;
            const FT_Long glyphs = face->num_glyphs;
            // In the sweep every glyph (every 25th of the large CJK faces);
            // else about 60 a face, spread out.
            const FT_Long stride = sweep ? (glyphs > 7000 ? 25 : 1) : std::max<FT_Long>(1, glyphs / 60);
            for (int size : sizes) {
                if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)))
                    continue;
                for (FT_Long g = (round++ % 7) % stride; g < glyphs; g += stride) {
                    if (sweep && g % shards != shard)
                        continue;
                    if (FT_Load_Glyph(face, FT_UInt(g),
                                      FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) ||
                        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
                        continue;
                    const FT_Outline &loaded = face->glyph->outline;
                    char what[512];
                    for (size_t a = 0; a < angles.size(); ++a) {
                        const FT_Matrix turn = Turn(angles[a]);
                        std::snprintf(what, sizeof what, "%s#%ld glyph %ld at %d px, %.4f degrees", file.c_str(),
                                      long(index), long(g), size, angles[a]);
                        const int variant = variants[(a + size_t(g)) % (sizeof variants / sizeof variants[0])];
                        Compare(loaded, angles[a] == 0 ? nullptr : &turn, variant < 0 || sweep ? loaded.flags : variant,
                                what);
                        if (sweep && a % 5 == 0)
                            Compare(loaded, &turn, variants[(a / 5 + size_t(g)) % 6 + 1], what);
                    }
                }
            }
            FT_Done_Face(face);
        }
    }
    std::printf("compared %ld glyphs, %ld left to FreeType, %ld placed, %ld differing\n", tally.compared,
                tally.leftOver, tally.placed, tally.differing);
    EXPECT_EQ(tally.differing, 0);
    // Nearly every small glyph is the platform's own: a rasteriser that
    // declined them all would prove nothing.
    EXPECT_GT(tally.compared, 20 * (tally.leftOver + 1));
    EXPECT_GT(tally.placed, tally.compared);
}

}  // namespace
