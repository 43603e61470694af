/*
 * Turns a color written as hex digits or as a name into a COLORREF, ignoring case. ParseColor
 * tries the # forms first, then the words for transparency, then the name table.
 */
#include "color.h"

#include <ctype.h>
#include <string.h>

namespace {

struct NamedColor {
    const char *name;
    uint8_t r, g, b;
};

// Names must be in lower case, as ParseColor lowers its input before comparing.
const NamedColor kNames[] = {
    {"black", 0, 0, 0},       {"white", 255, 255, 255}, {"red", 255, 0, 0},        {"green", 0, 128, 0},
    {"lime", 0, 255, 0},      {"blue", 0, 0, 255},      {"yellow", 255, 255, 0},   {"cyan", 0, 255, 255},
    {"magenta", 255, 0, 255}, {"gray", 128, 128, 128},  {"grey", 128, 128, 128},   {"orange", 255, 165, 0},
    {"navy", 0, 0, 128},      {"purple", 128, 0, 128},  {"silver", 192, 192, 192},
};

// Each part must be 0 to 255, since nothing is masked: orange (255, 165, 0) packs to 0x00A5FF.
uint32_t Pack(unsigned r, unsigned g, unsigned b)
{
    return r | (g << 8) | (b << 16);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // The cast matters because tolower is undefined for negative char values.
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

// On failure `color` is left as it was, but `transparent` has already been reset to false.
bool ParseColor(const std::string &text, uint32_t &color, bool *transparent)
{
    if (transparent)
        *transparent = false;
    if (!text.empty() && text[0] == '#') {
        const size_t digits = text.size() - 1;
        if (digits != 6 && digits != 3)
            return false;
        unsigned v[6];
        for (size_t i = 0; i < digits; ++i) {
            const int d = HexDigit(text[i + 1]);
            if (d < 0)
                return false;
            v[i] = static_cast<unsigned>(d);
        }
        if (digits == 6)
            color = Pack(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
        else
            color = Pack(v[0] * 17, v[1] * 17, v[2] * 17);
        return true;
    }
    std::string lower;
    for (char c : text)
        lower += static_cast<char>(tolower(static_cast<unsigned char>(c)));
    // With a null pointer these words fall through to the table, which lacks them, and are
    // refused.
    if (transparent && (lower == "transparent" || lower == "none")) {
        *transparent = true;
        color = 0;
        return true;
    }
    for (const NamedColor &n : kNames) {
        if (lower == n.name) {
            color = Pack(n.r, n.g, n.b);
            return true;
        }
    }
    return false;
}
