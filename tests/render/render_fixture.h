// The fixture of the znv-render tests: a scratch folder, running the tool,
// decoding its pictures, and the library's own answers to compare with.
#ifndef ZNV_TEST_RENDER_FIXTURE_H
#define ZNV_TEST_RENDER_FIXTURE_H

#include <png.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <znv.h>

#include "png_read.h"
#include "run_program.h"

namespace fs = std::filesystem;

namespace render_test {

// Runs the tool through RunProgram with its output aimed at a scratch folder that lasts for one
// test, then decodes the PNG into pixels. InkBox reduces those pixels to a count and the bounds of
// what differs from the background, and JsonInt takes numbers out of JSON text. Library puts
// questions to the library directly, so a test can compare the two answers.
inline const std::string kRender = ZNV_RENDER_PATH;

class RenderCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so this must be a writable array.
        char pattern[] = "/tmp/znv-render-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string &name) const { return (fs::path(dir) / name).string(); }

    // Failures are recorded with EXPECT, since ASSERT cannot be used in a function that returns a
    // value; the test runs on after one.
    DecodedPng Render(std::vector<std::string> args, const std::string &name = "out.png")
    {
        args.push_back("-o");
        args.push_back(Path(name));
        const RunResult r = RunProgram(kRender, args);
        EXPECT_EQ(r.status, 0) << r.err;
        DecodedPng png;
        std::string error;
        EXPECT_TRUE(ReadPng(Path(name), png, error)) << error;
        return png;
    }

    std::string dir;
};

// The library's own answers, for comparison.
struct Library {
    ZNV_Context *context = ZNV_Initialize();
    uint8_t pixel[64] = {};
    ZNV_BitmapTarget target = {};

    Library()
    {
        target.format = ZNV_FORMAT_1BPP;
        target.width = 7;
        target.height = 2;
        // Seven 1-bit pixels fit in one byte, so two rows use two bytes of pixel.
        target.stride = 1;
        target.pixels = pixel;
        ZNV_SetDevice(context, nullptr, 0, &target, 0);
    }
    ~Library() { ZNV_Release(context); }

    // Returns void for ASSERT_EQ's sake; after a failed step the remaining outputs keep the
    // caller's values.
    void Measure(const char *face, int32_t height, const char *text, SIZE &extent, TEXTMETRICA &tm,
                 std::string &matched)
    {
        ZNV_FontDesc font = {};
        font.height = height;
        font.weight = 400;
        strcpy(font.faceName, face);
        ASSERT_EQ(ZNV_CreateFont(context, &font), 0);
        ASSERT_EQ(ZNV_GetTextExtent(context, text, &extent), 0);
        ASSERT_EQ(ZNV_GetTextMetrics(context, &tm), 0);
        matched = font.faceName;
    }
};

// With no ink, left and top stay UINT32_MAX and right and bottom 0, so test count before
// subtracting. A lone pixel at (3, 5) gives left 3, right 4, top 5, bottom 6.
struct Box {
    uint32_t left = UINT32_MAX, top = UINT32_MAX, right = 0, bottom = 0;  // right, bottom exclusive
    long count = 0;
};

// Ink: any pixel that differs from the background.
inline Box InkBox(const DecodedPng &png, const uint8_t background[4], uint32_t x0 = 0, uint32_t y0 = 0,
                  uint32_t x1 = UINT32_MAX, uint32_t y1 = UINT32_MAX)
{
    Box box;
    for (uint32_t y = y0; y < std::min(y1, png.height); ++y) {
        for (uint32_t x = x0; x < std::min(x1, png.width); ++x) {
            if (memcmp(png.At(x, y), background, 4) == 0)
                continue;
            ++box.count;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

// Takes the first match, nested objects included, and needs exactly one space after the colon. The
// key goes into the pattern unescaped.
inline int JsonInt(const std::string &json, const std::string &key)
{
    std::smatch m;
    const std::regex re("\"" + key + "\": (-?[0-9]+)");
    EXPECT_TRUE(std::regex_search(json, m, re)) << key << " in " << json;
    return m.empty() ? INT32_MIN : atoi(m[1].str().c_str());
}

}  // namespace render_test

#endif
