// process_locale_p.h - how a locale name picks the ANSI code page, for
// the tests only: the library's other sources do not include this header.
#ifndef ZNVGDI_PROCESS_LOCALE_P_H
#define ZNVGDI_PROCESS_LOCALE_P_H

#include "process_locale.h"

namespace znvgdi {

// The ANSI code page of a locale name ("language[_territory][.codeset]
// [@modifier]", any case), as wine takes it: from the language, territory
// and modifier, never from the code set; 1252 for a name it does not know.
// Null gives 1252.
UINT CodePageOfLocale(const char *localeName);

}  // namespace znvgdi

#endif  // ZNVGDI_PROCESS_LOCALE_P_H
