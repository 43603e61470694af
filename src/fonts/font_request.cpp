// Request matching: a loose face text, read as lower-case words, against
// the catalog's face names and style flags.
#include <string.h>

#include "fonts/face_text.h"
#include "fonts/font_request_p.h"
#include "fonts/lower_case_stamp.h"

namespace {

// strncmp(token, word, N - 1) == 0, in line.
template <size_t N>
bool StartsWith(const char *token, const char (&word)[N])
{
    for (size_t i = 0; i + 1 < N; ++i)
        if (token[i] != word[i])
            return false;
    return true;
}

}  // namespace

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
        if (StartsWith(token, "bold"))
            query->boldWord = token;
        if (StartsWith(token, "italic"))
            query->italicWord = token;
        if (StartsWith(token, "oblique"))
            query->obliqueWord = token;
    }
}

static_assert(FONT_QUERY_TEXT - 1 == FONT_NAME_MATCHED, "the catalog lowers what matching reads");

namespace {

// strstr's answer for the short texts of matching, without the C library's
// setup for long ones, which costs more than the search.
bool HasToken(const char *text, const char *token)
{
    const char first = token[0];
    if (!first)
        return true;
    for (const char *at = text; *at; ++at) {
        if (*at != first)
            continue;
        size_t i = 1;
        while (token[i] && at[i] == token[i])
            ++i;
        if (!token[i])
            return true;
    }
    return false;
}

// The byte sets of a query's tokens.
struct TokenBytes {
    uint64_t set[FONT_QUERY_TOKENS];
};

TokenBytes TokenBytesOf(const FontQuery *query)
{
    TokenBytes bytes;
    for (int i = 0; i < FONT_QUERY_TOKENS; ++i)
        bytes.set[i] = query->tokens[i] ? ByteSetOf(query->tokens[i]) : 0;
    return bytes;
}

// TestFontEntry, given the entry's name lowered in the locale of the
// moment and the bytes it holds (all, where not known).
int TestLoweredName(const FontEntry *entry, const char *text, uint64_t textBytes, const FontQuery *query,
                    const TokenBytes &tokenBytes)
{
    for (int i = 0; i < FONT_QUERY_TOKENS && query->tokens[i]; ++i) {
        const char *token = query->tokens[i];
        // A token with a byte the name lacks is not in it: most names fail
        // the first token so, without a search.
        const bool inName = (tokenBytes.set[i] & ~textBytes) == 0 && HasToken(text, token);
        // Style words go by identity: a repeat of the text is a plain word.
        bool satisfied = inName || (token == query->boldWord && entry->bold != 0) ||
                         (token == query->italicWord && entry->italic != 0) ||
                         (token == query->obliqueWord && entry->italic != 0);
        if (!satisfied)
            return 0;
    }
    return 1;
}

// The entry's name as matching lowers it in the locale whose lower-casing
// is `stamp`: the one lowered with the entry when that is the same.
int TestEntryLoweredBy(const FontEntry *entry, const FontQuery *query, const TokenBytes &tokenBytes, const void *stamp)
{
    if (stamp && entry->lowered && entry->loweredBy == stamp)
        return TestLoweredName(entry, entry->lowered, entry->loweredBytes, query, tokenBytes);
    char text[FONT_QUERY_TEXT];
    CopyFaceText(text, entry->faceName, sizeof text - 1);
    LowerByLocale(text);
    return TestLoweredName(entry, text, ~uint64_t(0), query, tokenBytes);
}

}  // namespace

int TestFontEntry(const FontEntry *entry, const FontQuery *query)
{
    return TestEntryLoweredBy(entry, query, TokenBytesOf(query), LowerCaseStamp());
}

int MatchFontRequest(ZNV_FontDesc *description, const FontEntry *first)
{
    if (!first)
        return 0;
    FontQuery query;
    memset(&query, 0, sizeof query);
    ParseFontRequest(description, &query);

    const void *stamp = LowerCaseStamp();
    const TokenBytes tokenBytes = TokenBytesOf(&query);
    for (const FontEntry *entry = first; entry; entry = entry->next) {
        if (TestEntryLoweredBy(entry, &query, tokenBytes, stamp)) {
            // Only the name and its NUL are written; later bytes stay.
            CopyFaceText(description->faceName, entry->faceName, sizeof description->faceName - 1);
            return 1;
        }
    }
    return 0;
}
