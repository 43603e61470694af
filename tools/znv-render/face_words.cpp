/*
 * Splits a font face name into lower-case words and finds which of them name a style, as positions
 * in that word list.
 */
#include "face_words.h"

#include <ctype.h>

std::vector<std::string> FaceWords(const std::string &face)
{
    // Only the first 63 bytes and at most ten words count. "Sans_Mono-Bold" gives "sans", "mono",
    // "bold"; runs of separators yield no empty words.
    std::string text = face.substr(0, 63);
    for (char &c : text)
        c = (c == '-' || c == '_') ? ' ' : static_cast<char>(tolower(static_cast<unsigned char>(c)));
    std::vector<std::string> words;
    for (size_t at = 0; words.size() < 10;) {
        at = text.find_first_not_of(' ', at);
        if (at == std::string::npos)
            break;
        size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

StyleWords FindStyleWords(const std::vector<std::string> &words)
{
    StyleWords style;
    for (size_t i = 0; i < words.size(); ++i) {
        // Only the start of a word is compared, so "boldface" counts as bold. A later match
        // replaces an earlier one.
        if (words[i].compare(0, 4, "bold") == 0)
            style.bold = static_cast<int>(i);
        if (words[i].compare(0, 6, "italic") == 0)
            style.italic = static_cast<int>(i);
        if (words[i].compare(0, 7, "oblique") == 0)
            style.oblique = static_cast<int>(i);
    }
    return style;
}
