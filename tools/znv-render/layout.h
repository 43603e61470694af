// Where the text goes in the picture, and how big the picture is.
#ifndef ZNV_RENDER_LAYOUT_H
#define ZNV_RENDER_LAYOUT_H

#include <stdint.h>

#include <string>

#include "options.h"

// One cell holds one frame; the contact sheet is columns x rows cells.
struct Plan {
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t penX = 0;  // start point inside a cell
    int32_t penY = 0;
    int32_t columns = 1;
    int32_t rows = 1;
    // With --at and no --size: how far the ink reaches past the left and
    // top edges, which the picture cannot grow over.
    int64_t cropLeft = 0;
    int64_t cropTop = 0;
};

// Works the plan out: the size from ZNV_GetTextExtent turned by every
// frame's angle, widened to the ink of a trial draw of every frame (which
// catches the pen moves of the reversed directions), plus the margin.
bool PlanLayout(const Options &options, const std::string &ansi, Plan &plan, std::string &error);

#endif
