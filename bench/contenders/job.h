/*
 * job.h - the drawing job that every contender performs, and what each run
 * reports.
 *
 * A frame is the paragraph drawn once, in one colour, one bit a pixel, into
 * a host-owned 1024 x 1024 buffer of 32-bit pixels. Lines stack the way znv
 * stacks them for a font made with height -px: line n starts at
 * start + n * (-px) * (sin a, cos a), in screen axes (y down), and glyphs
 * turn counter-clockwise by a. The buffer is not cleared between frames:
 * drawing over ink costs what drawing over background costs, and a clear
 * would cost more than some contenders' whole frame.
 */
#ifndef ZNV_BENCH_JOB_H
#define ZNV_BENCH_JOB_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "paragraph.h"

namespace job {

constexpr int kSide = 1024;
// White as a COLORREF; the same bits are white in cairo's RGB24 and SDL's
// XRGB8888, so every contender stores the same word.
constexpr uint32_t kInk = 0x00FFFFFFu;
constexpr double kRotatedAngle = 3.14159265358979323846 / 6.0;  // 30 degrees
constexpr double kTurnStep = 0.05;                              // radians a frame
constexpr const char *kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

enum class Turn { Unrotated, Rotated, Turning };

struct Case {
    int px;  // em height in pixels
    Turn turn;
    const char *name;
};

inline const std::vector<Case> &Cases()
{
    static const std::vector<Case> cases = {
        {8, Turn::Unrotated, "8px_unrotated"},   {8, Turn::Rotated, "8px_rotated30"},
        {8, Turn::Turning, "8px_turning"},       {12, Turn::Unrotated, "12px_unrotated"},
        {12, Turn::Rotated, "12px_rotated30"},   {12, Turn::Turning, "12px_turning"},
        {16, Turn::Unrotated, "16px_unrotated"}, {16, Turn::Rotated, "16px_rotated30"},
        {16, Turn::Turning, "16px_turning"},     {24, Turn::Unrotated, "24px_unrotated"},
        {24, Turn::Rotated, "24px_rotated30"},   {24, Turn::Turning, "24px_turning"},
        {48, Turn::Unrotated, "48px_unrotated"}, {48, Turn::Rotated, "48px_rotated30"},
        {48, Turn::Turning, "48px_turning"},
    };
    return cases;
}

// The case of that name (the first when none is).
inline const Case &CaseNamed(const std::string &name)
{
    for (const Case &c : Cases())
        if (name == c.name)
            return c;
    return Cases().front();
}

struct Point {
    double x, y;
};

// Where line 0 starts. Unrotated text starts near the bottom left since lines
// stack upwards; rotated text lower and further right so that the 16 px
// paragraph fits; turning text turns about the middle.
inline Point StartPoint(Turn turn)
{
    switch (turn) {
    case Turn::Unrotated: return {8, 1000};
    case Turn::Rotated: return {200, 1000};
    case Turn::Turning: break;
    }
    return {512, 512};
}

// The angle of frame k (0-based). A turning frame steps before it draws, as
// znv steps its target's angle before the walk.
inline double FrameAngle(Turn turn, long k)
{
    switch (turn) {
    case Turn::Unrotated: return 0.0;
    case Turn::Rotated: return kRotatedAngle;
    case Turn::Turning: break;
    }
    return std::fmod(kTurnStep * double(k + 1), 2.0 * 3.14159265358979323846);
}

// The start of line n under angle a.
inline Point LineOrigin(const Case &c, double a, int n)
{
    Point s = StartPoint(c.turn);
    double pitch = -double(c.px) * n;
    return {s.x + pitch * std::sin(a), s.y + pitch * std::cos(a)};
}

// The paragraph cut at its line feeds, for the contenders that take a line.
inline const std::vector<std::string> &Lines()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out(1);
        for (const char *p = kParagraph; *p; ++p) {
            if (*p == '\n')
                out.emplace_back();
            else
                out.back() += *p;
        }
        return out;
    }();
    return lines;
}

// The host-owned frame buffer: row r starts at pixels + r * kSide.
struct Frame {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kSide) * kSide, 0);

    uint32_t *Row(int r) { return pixels.data() + size_t(r) * kSide; }
    void Clear() { std::fill(pixels.begin(), pixels.end(), 0u); }
    // Pixels whose colour bits are not black (bits 24-31 are ignored, which
    // cairo and SDL may set).
    long Ink() const
    {
        long n = 0;
        for (uint32_t p : pixels)
            n += (p & 0x00FFFFFFu) != 0;
        return n;
    }
};

}  // namespace job

#endif  // ZNV_BENCH_JOB_H
