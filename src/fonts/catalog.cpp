// The installed-font catalog: two enumeration passes over the platform's
// fonts, keeping TrueType fonts of a Western or Symbol script. Built in
// one pass over the entries: each is appended at the known tail.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "fonts/catalog_p.h"
#include "fonts/face_text.h"
#include "fonts/lower_case_stamp.h"

namespace {

// Whether `word` occurs in the first `length` bytes of `text`: strstr's
// result, without the cost of the C library's strstr on such short fields.
template <size_t N>
bool Contains(const char *text, size_t length, const char (&word)[N])
{
    for (size_t at = 0; at + (N - 1) <= length; ++at)
        if (memcmp(text + at, word, N - 1) == 0)
            return true;
    return false;
}

// Whether `word` stands in the field at `at`; a NUL ends the compare.
bool WordAt(const BYTE *field, size_t at, const char *word, size_t size)
{
    if (at + size > LF_FACESIZE)
        return false;
    for (size_t i = 0; i < size; ++i)
        if (LowerAscii(field[at + i]) != word[i])
            return false;
    return true;
}

// Whether the 32-byte script field holds "western" or "symbol", ignoring
// the case of A to Z. Every font of every script comes through here, so the
// field is read in place, in one pass, instead of as a lowered copy. Neither
// word holds an 'i', the one letter that some C runtime locale lowers
// differently, so the outcome is that of the C runtime's lowering.
bool WesternOrSymbol(const BYTE *script)
{
    for (size_t at = 0; at < LF_FACESIZE && script[at]; ++at) {
        char c = LowerAscii(script[at]);
        if ((c == 'w' && WordAt(script, at, "western", 7)) || (c == 's' && WordAt(script, at, "symbol", 6)))
            return true;
    }
    return false;
}

}  // namespace

void AppendFontEntry(FontList *list, const char *faceName, int32_t bold, int32_t italic)
{
    FontEntry *entry = static_cast<FontEntry *>(malloc(sizeof(FontEntry)));
    size_t size = strlen(faceName) + 1;
    // The name, then its lowered form, in one block.
    const size_t matched = FONT_NAME_MATCHED;
    const size_t loweredSize = (size - 1 < matched ? size - 1 : matched) + 1;
    char *name = static_cast<char *>(malloc(size + loweredSize));
    if (!entry || !name) {
        free(entry);
        free(name);
        if (list->lost < INT32_MAX)
            ++list->lost;
        return;
    }
    memcpy(name, faceName, size);
    entry->faceName = name;
    entry->reserved = nullptr;
    char *lowered = name + size;
    CopyFaceText(lowered, faceName, FONT_NAME_MATCHED);
    LowerByLocale(lowered);
    entry->lowered = lowered;
    entry->loweredBy = LowerCaseStamp();
    entry->loweredBytes = ByteSetOf(lowered);
    entry->bold = bold;
    entry->italic = italic;
    entry->next = nullptr;

    if (!list->first) {
        list->first = entry;
        list->last = entry;
        return;
    }
    // The tail is known while the list is built here; a list put together
    // otherwise is walked from the last place known.
    FontEntry *last = list->last ? list->last : list->first;
    while (last->next)
        last = last->next;
    last->next = entry;
    list->last = entry;
}

int CALLBACK CatalogCallback(const LOGFONTA *font, const TEXTMETRICA *, DWORD fontType, LPARAM param)
{
    FontList *list = reinterpret_cast<FontList *>(param);
    if (!list || fontType != TRUETYPE_FONTTYPE)
        return 1;
    const ENUMLOGFONTEXA *described = reinterpret_cast<const ENUMLOGFONTEXA *>(font);

    // The script text is localised on non-English systems (Polish
    // "Zachodni", Japanese in Shift-JIS), where it would match no font;
    // the charset says the same in every language.
    BYTE charSet = described->elfLogFont.lfCharSet;
    if (charSet != ANSI_CHARSET && charSet != SYMBOL_CHARSET && !WesternOrSymbol(described->elfScript))
        return 1;

    // The style field lowered as the C runtime lowers it.
    char style[LF_FACESIZE + 1];
    CopyFaceText(style, reinterpret_cast<const char *>(described->elfStyle), LF_FACESIZE);
    LowerByRuntime(style);
    size_t length = strlen(style);
    int32_t italic = Contains(style, length, "italic") ? 1 : 0;
    int32_t bold = Contains(style, length, "bold") ? 1 : 0;

    // At most 31 characters, so that the second pass can copy the name
    // back into a LOGFONTA's 32-byte field.
    char face[LF_FACESIZE];
    CopyFaceText(face, described->elfLogFont.lfFaceName, LF_FACESIZE - 1);
    AppendFontEntry(list, face, bold, italic);
    return 1;
}

bool EnumerateCatalog(FontList *list)
{
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA request;
    memset(&request, 0, sizeof request);
    request.lfCharSet = DEFAULT_CHARSET;

    // The first pass only names the faces; the second lists their fonts.
    FontList faces = {nullptr, nullptr, 0};
    bool whole = EnumFontFamiliesExA(dc, &request, CatalogCallback, reinterpret_cast<LPARAM>(&faces), 0) != 0;
    *list = FontList{nullptr, nullptr, faces.lost};
    for (const FontEntry *face = faces.first; face; face = face->next) {
        lstrcpyA(request.lfFaceName, face->faceName);
        if (EnumFontFamiliesExA(dc, &request, CatalogCallback, reinterpret_cast<LPARAM>(list), 0) == 0)
            whole = false;
    }
    ReleaseCatalog(faces.first);
    DeleteDC(dc);
    list->last = nullptr;
    return whole && list->lost == 0;
}

void ReleaseCatalog(FontEntry *first)
{
    while (first) {
        FontEntry *next = first->next;
        free(first->faceName);
        free(first->reserved);
        free(first);
        first = next;
    }
}
