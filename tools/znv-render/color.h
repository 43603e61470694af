// Colors on the command line: #rrggbb, #rgb or a few common names.
#ifndef ZNV_RENDER_COLOR_H
#define ZNV_RENDER_COLOR_H

#include <stdint.h>

#include <string>

// Parses `text` into a COLORREF (red in bits 0-7). "transparent" is accepted
// only when `transparent` is non-null, which then reports it.
bool ParseColor(const std::string &text, uint32_t &color, bool *transparent);

#endif
