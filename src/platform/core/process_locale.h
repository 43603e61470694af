// process_locale.h - the process's locale and what it picks: the ANSI
// code page, the user's language and the local script names.
#ifndef ZNVGDI_PROCESS_LOCALE_H
#define ZNVGDI_PROCESS_LOCALE_H

#include <znvgdi.h>

#include <cstddef>

namespace znvgdi {

// UTF-8 as an ANSI code page.
constexpr UINT kUtf8CodePage = 65001;

// The variable by which a process opts into UTF-8 as its ANSI code page
// (the Linux counterpart of a Windows manifest's activeCodePage).
constexpr const char *kActiveCodePageVariable = "ZNV_ACTIVE_CODE_PAGE";

// The process's ANSI code page (what GetACP reports), decided at first
// use: 65001 when the process opts in, else its locale's. Windows' ANSI
// code page does not change while a process runs.
UINT ProcessCodePage();

// One generated row: a lower-case locale name without code set, its code
// page, its row of kScriptNames and the user's language id. Sorted by
// name; names not listed give 1252, row 0 (English) and 0x0409.
struct LocaleCodePage {
    const char *name;
    UINT codePage;
    int scriptNames;
    unsigned languageId;
};
extern const LocaleCodePage kLocaleCodePages[];
extern const size_t kLocaleCodePageCount;

// The script names of the font enumeration in each language wine has, in
// UTF-8, for the charsets of kScriptNameCharsets.
constexpr size_t kScriptNameCount = 15;
extern const BYTE kScriptNameCharsets[kScriptNameCount];
extern const char *const kScriptNames[][kScriptNameCount];
extern const size_t kScriptNameSetCount;

// The row of kScriptNames for a locale name, as CodePageOfLocale finds it.
int ScriptNamesOfLocale(const char *localeName);

// The script name of a charset in the process's language, in UTF-8; null
// where it is the English one.
const char *LocalScriptName(BYTE charSet);

// The language id of the process's locale (0x0409 where none is known):
// the language of the localised font names.
unsigned ProcessLanguageId();

}  // namespace znvgdi

#endif  // ZNVGDI_PROCESS_LOCALE_H
