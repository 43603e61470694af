// A JSON string literal, for the --json outputs.
#ifndef ZNV_RENDER_JSON_H
#define ZNV_RENDER_JSON_H

#include <stdio.h>

#include <string>
#include <vector>

#include "platform_api.h"

// `text` is in the ANSI code page, as the library reports names; everything
// outside printable ASCII is written as \u escapes of its UTF-16 units.
inline std::string JsonString(const std::string &text)
{
    std::vector<WCHAR> wide(text.size() + 1);
    const int n = text.empty() ? 0
                               : MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                                     static_cast<int>(wide.size()));
    std::string out = "\"";
    for (int i = 0; i < n; ++i) {
        const unsigned c = wide[static_cast<size_t>(i)];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char escape[8];
            snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

#endif
