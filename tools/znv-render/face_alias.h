// A face given by another of its names (the English name of a face the
// catalogue lists by its localised name, as IPAGothic is IPAゴシック under
// ja_JP): the platform's enumeration knows both, the library's matching only
// the one listed. The tool asks the enumeration and draws the face listed.
#ifndef ZNV_RENDER_FACE_ALIAS_H
#define ZNV_RENDER_FACE_ALIAS_H

#include <string>

// When the library matches no installed face to `face` (ANSI code page),
// or the platform draws another face for the one it matches, and the platform's enumeration lists the face under another name, sets
// `listed` to the face text with that name (style words kept) and returns
// true.
bool FindListedName(const std::string &face, std::string &listed);

#endif
