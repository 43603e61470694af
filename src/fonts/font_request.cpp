// Request matching: a loose face text, read as lower-case words, against
// the catalog's face names and style flags.
#include <string.h>

#include "fonts/face_text.h"
#include "fonts/font_request_p.h"

void ParseFontRequest(const ZNV_FontDesc *description, FontQuery *query)
{
    CopyFaceText(query->faceText, description->faceName, FONT_QUERY_TEXT - 1);

    // Hyphens and underscores separate words just as spaces do.
    for (char *c = query->faceText; *c; ++c) {
        if (*c == '-' || *c == '_')
            *c = ' ';
    }
    LowerByLocale(query->faceText);

    // Only the space delimits; runs of spaces give no empty token.
    int count = 0;
    char *c = query->faceText;
    while (*c && count < FONT_QUERY_TOKENS) {
        while (*c == ' ')
            ++c;
        if (!*c)
            break;
        query->tokens[count++] = c;
        while (*c && *c != ' ')
            ++c;
        if (*c)
            *c++ = '\0';
    }

    // Prefix tests; a later token replaces an earlier one.
    for (int i = 0; i < count; ++i) {
        char *token = query->tokens[i];
        if (strncmp(token, "bold", 4) == 0)
            query->boldWord = token;
        if (strncmp(token, "italic", 6) == 0)
            query->italicWord = token;
        if (strncmp(token, "oblique", 7) == 0)
            query->obliqueWord = token;
    }
}

int TestFontEntry(const FontEntry *entry, const FontQuery *query)
{
    char text[FONT_QUERY_TEXT];
    CopyFaceText(text, entry->faceName, sizeof text - 1);
    LowerByLocale(text);

    for (int i = 0; i < FONT_QUERY_TOKENS && query->tokens[i]; ++i) {
        const char *token = query->tokens[i];
        // Style words go by identity: a repeat of the text is a plain word.
        bool satisfied = strstr(text, token) != nullptr || (token == query->boldWord && entry->bold != 0) ||
                         (token == query->italicWord && entry->italic != 0) ||
                         (token == query->obliqueWord && entry->italic != 0);
        if (!satisfied)
            return 0;
    }
    return 1;
}

int MatchFontRequest(ZNV_FontDesc *description, const FontEntry *first)
{
    if (!first)
        return 0;
    FontQuery query;
    memset(&query, 0, sizeof query);
    ParseFontRequest(description, &query);

    for (const FontEntry *entry = first; entry; entry = entry->next) {
        if (TestFontEntry(entry, &query)) {
            // Only the name and its NUL are written; later bytes stay.
            CopyFaceText(description->faceName, entry->faceName, sizeof description->faceName - 1);
            return 1;
        }
    }
    return 0;
}
