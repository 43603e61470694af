// process_locale.cpp - the process's locale as wine reads it, and what it
// picks: the ANSI code page, the user's language and the local script
// names of the font enumeration.
#include "process_locale_p.h"
#include "core_state.h"

#include <locale.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

namespace znvgdi {
namespace {

const char *NonEmpty(const char *value)
{
    return value && *value ? value : nullptr;
}

// The locale name whose code page the process takes, as wine takes it: the
// process's own LC_CTYPE once the host has set one; else LC_ALL, installed
// or not; else LC_CTYPE or LANG, but only when that locale is installed.
// Null when none applies (the C locale).
std::string ProcessLocaleName()
{
    const char *current = setlocale(LC_CTYPE, nullptr);
    if (current && std::strcmp(current, "C") != 0 && std::strcmp(current, "POSIX") != 0)
        return current;
    if (const char *all = NonEmpty(std::getenv("LC_ALL")))
        return all;
    const char *ctype = NonEmpty(std::getenv("LC_CTYPE"));
    const char *name = ctype ? ctype : NonEmpty(std::getenv("LANG"));
    if (!name)
        return {};
    errno = 0;
    locale_t installed = newlocale(LC_CTYPE_MASK, name, locale_t(0));
    if (!installed && errno == ENOMEM)
        throw std::bad_alloc();  // not a missing locale: asked again at the next call
    if (!installed)
        return {};
    freelocale(installed);
    return name;
}

// The generated row of a locale name, or null.
const LocaleCodePage *LocaleRow(const char *localeName)
{
    if (!localeName)
        return nullptr;
    // "language_territory" and the modifier, lower-cased, without the code set.
    std::string base, modifier;
    const char *p = localeName;
    for (; *p && *p != '.' && *p != '@'; ++p)
        base += char(std::tolower((unsigned char)*p));
    const char *at = std::strchr(p, '@');
    if (at)
        for (const char *q = at + 1; *q; ++q)
            modifier += char(std::tolower((unsigned char)*q));
    const LocaleCodePage *end = kLocaleCodePages + kLocaleCodePageCount;
    auto find = [&](const std::string &key) -> const LocaleCodePage * {
        const LocaleCodePage *found = std::lower_bound(
            kLocaleCodePages, end, key,
            [](const LocaleCodePage &row, const std::string &k) { return std::strcmp(row.name, k.c_str()) < 0; });
        return found != end && key == found->name ? found : nullptr;
    };
    // A modifier counts where it names another script (sr_RS@latin); any
    // other is ignored.
    const LocaleCodePage *row = modifier.empty() ? nullptr : find(base + "@" + modifier);
    return row ? row : find(base);
}

const LocaleCodePage *ProcessLocaleRow()
{
    std::call_once(Core().localeRowFound, [] {
        std::string name = ProcessLocaleName();
        Core().localeRow = LocaleRow(name.empty() ? nullptr : name.c_str());
    });
    return Core().localeRow;
}

// Whether the process asks for UTF-8 as its ANSI code page, as a Windows
// program does with the activeCodePage setting of its manifest: the
// variable holds the manifest's value, "UTF-8" (in any case).
bool OptsIntoUtf8()
{
    const char *value = std::getenv(kActiveCodePageVariable);
    return value && strcasecmp(value, "UTF-8") == 0;
}

}  // namespace

UINT ProcessCodePage()
{
    // Taken once, then read for the price of one load.
    if (UINT codePage = Core().codePage.load(std::memory_order_acquire))
        return codePage;
    std::call_once(Core().codePageFound, [] {
        if (OptsIntoUtf8()) {
            Core().codePage.store(kUtf8CodePage, std::memory_order_release);
            return;
        }
        std::string name = ProcessLocaleName();
        Core().codePage.store(CodePageOfLocale(name.empty() ? nullptr : name.c_str()), std::memory_order_release);
    });
    return Core().codePage.load(std::memory_order_acquire);
}

UINT CodePageOfLocale(const char *localeName)
{
    const LocaleCodePage *row = LocaleRow(localeName);
    return row ? row->codePage : 1252;
}

int ScriptNamesOfLocale(const char *localeName)
{
    const LocaleCodePage *row = LocaleRow(localeName);
    return row ? row->scriptNames : 0;
}

const BYTE kScriptNameCharsets[kScriptNameCount] = {
    ANSI_CHARSET,     EASTEUROPE_CHARSET, RUSSIAN_CHARSET, GREEK_CHARSET,       TURKISH_CHARSET,
    HEBREW_CHARSET,   ARABIC_CHARSET,     BALTIC_CHARSET,  VIETNAMESE_CHARSET,  THAI_CHARSET,
    SHIFTJIS_CHARSET, GB2312_CHARSET,     HANGUL_CHARSET,  CHINESEBIG5_CHARSET, JOHAB_CHARSET,
};

unsigned ProcessLanguageId()
{
    const LocaleCodePage *row = ProcessLocaleRow();
    return row ? row->languageId : 0x0409;
}

const char *LocalScriptName(BYTE charSet)
{
    const LocaleCodePage *row = ProcessLocaleRow();
    if (!row || row->scriptNames <= 0 || size_t(row->scriptNames) >= kScriptNameSetCount)
        return nullptr;
    for (size_t i = 0; i < kScriptNameCount; i++)
        if (kScriptNameCharsets[i] == charSet)
            return kScriptNames[row->scriptNames][i];
    return nullptr;
}

}  // namespace znvgdi

using namespace znvgdi;

extern "C" {

// The locale is read on first use, which may find no memory (it is tried
// again at the next call).
UINT WINAPI GetACP(void)
try {
    return ProcessCodePage();
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 1252;
}

}  // extern "C"
