// A JSON string literal, for the --json outputs.
#ifndef ZNV_RENDER_JSON_H
#define ZNV_RENDER_JSON_H

#include <stdio.h>

#include <string>

// Bytes above 0x7F are taken as Windows-1252-like single bytes and written
// as \u escapes of the same value, so the output is always valid JSON.
inline std::string JsonString(const std::string &text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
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
