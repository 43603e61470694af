// utf8.h - UTF-8 to and from UTF-16, as Windows converts them.
#ifndef ZNVGDI_UTF8_H
#define ZNVGDI_UTF8_H

#include <znvgdi.h>

#include "unit_sink.h"

namespace znvgdi {

// UTF-8 to UTF-16; false at the first ill-formed sequence when `strict`.
// An ill-formed sequence becomes one U+FFFD, grouped as Windows groups it.
// With `wholeOnFault` a strict conversion still converts all of `s`, as
// wine does, and only then says false.
bool DecodeUtf8(const unsigned char *s, size_t n, bool strict, Sink<WCHAR> &out, bool wholeOnFault = false);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
void EncodeUtf8(const WCHAR *s, size_t n, Sink<char> &out);

// Whether `s` holds a surrogate that is not half of a pair.
bool HasLoneSurrogate(const WCHAR *s, size_t n);

}  // namespace znvgdi

#endif  // ZNVGDI_UTF8_H
