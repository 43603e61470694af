// A locale whose lower-casing differs from "C" for single bytes
// (en_US.ISO-8859-1 lowers 0xC9 to 0xE9), made with localedef in a folder
// of its own for the tests of request matching.
#ifndef ZNV_TESTS_SUPPORT_LATIN1_LOCALE_H
#define ZNV_TESTS_SUPPORT_LATIN1_LOCALE_H

#include <locale.h>
#include <stdlib.h>

#include <string>

#if defined(__GLIBC__)
// glibc's newlocale keeps the search path it made from LOCPATH: not a leak
// of ours, for the sanitizer's leak check (weak, so that a program with
// suppressions of its own keeps them).
extern "C" __attribute__((weak)) const char *__lsan_default_suppressions(void)
{
    return "leak:__argz_add_sep\n";
}

// The locale, or (locale_t)0 when localedef made none.
inline locale_t MakeLatin1Locale()
{
    char dir[] = "/tmp/znv-locale-XXXXXX";
    if (!mkdtemp(dir))
        return (locale_t)0;
    const std::string made = std::string(dir) + "/en_US.ISO-8859-1";
    // localedef warns about some sources and still writes the locale.
    const int ran = system(("localedef -i en_US -f ISO-8859-1 " + made + " >/dev/null 2>&1").c_str());
    (void)ran;
    setenv("LOCPATH", dir, 1);
    locale_t latin1 = newlocale(LC_CTYPE_MASK, "en_US.ISO-8859-1", (locale_t)0);
    unsetenv("LOCPATH");
    const int removed = system(("rm -rf " + std::string(dir)).c_str());
    (void)removed;
    return latin1;
}
#endif

#endif  // ZNV_TESTS_SUPPORT_LATIN1_LOCALE_H
