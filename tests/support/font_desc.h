// The font description the tests hand to the library: a face text and a
// height, every other field zero except the weight.
#ifndef ZNV_TESTS_SUPPORT_FONT_DESC_H
#define ZNV_TESTS_SUPPORT_FONT_DESC_H

#include <stdint.h>
#include <string.h>

#include "znv.h"

inline ZNV_FontDesc Describe(const char *face, int32_t height = -16, int32_t weight = 0)
{
    ZNV_FontDesc description;
    memset(&description, 0, sizeof description);
    description.height = height;
    description.weight = weight;
    strncpy(description.faceName, face, sizeof description.faceName - 1);
    return description;
}

#endif  // ZNV_TESTS_SUPPORT_FONT_DESC_H
