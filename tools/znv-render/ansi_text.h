// UTF-8 from the command line to the ANSI code page that the library draws.
#ifndef ZNV_RENDER_ANSI_TEXT_H
#define ZNV_RENDER_ANSI_TEXT_H

#include <string>

// Converts `utf8` with the platform's MultiByteToWideChar and
// WideCharToMultiByte. Characters the code page cannot hold become "?" when
// `replace` is set; otherwise the call fails and `error` names them.
bool Utf8ToAnsi(const std::string &utf8, bool replace, std::string &ansi, std::string &error);

// Text of the ANSI code page (face names the platform reports) as UTF-8,
// for the terminal; bytes that do not convert are kept as they are.
std::string AnsiToUtf8(const std::string &ansi);

// "U+015B 'ś'": a character named in messages.
std::string CharacterName(unsigned codePoint);

// The code page that Utf8ToAnsi converts to: the process's ANSI code page,
// which the platform takes from the locale.
unsigned AnsiCodePage();

#endif
