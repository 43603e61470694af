// Which code page znv-render hands its text to the library in: UTF-8 (code
// page 65001) unless --code-page ansi asks for the locale's.
#ifndef ZNV_RENDER_CODE_PAGE_H
#define ZNV_RENDER_CODE_PAGE_H

#include <stdint.h>

#include <string>

// Decides the code page before the first call of the library. On Linux
// UTF-8 is asked for by the opt-in variable (and --code-page ansi takes it
// away); znv-render.exe carries a manifest that makes UTF-8 its code page,
// so there --code-page ansi cannot be had and fails.
bool ChooseCodePage(bool ansi, std::string &error);

// Whether the library reads the text as UTF-8.
bool DrawsUtf8();

// A scalar value as UTF-8; empty for a surrogate or beyond U+10FFFF.
std::string Utf8OfScalar(uint32_t scalar);

// One character given as itself (UTF-8) or as U+XXXX; false when `text`
// is neither.
bool ParseCharacter(const std::string &text, uint32_t &scalar);

#endif
