// The two pictures for choosing a font and size: every character of the
// code page in a labelled grid, and a text at each of a range of heights.
#ifndef ZNV_RENDER_CHART_H
#define ZNV_RENDER_CHART_H

#include <string>

#include "options.h"

// The waterfall's text when none is given.
extern const char kWaterfallText[];

// --chart: the codes chartFirst to chartLast of the ANSI code page in the
// chosen face and height, sixteen a row, with the code of every row and
// column at its edge.
bool RenderChart(const Options &options, std::string &error);

// --waterfall: `ansi` at every height from waterfallFrom to waterfallTo,
// one line each, its height at its left.
bool RenderWaterfall(const Options &options, const std::string &ansi, std::string &error);

#endif
