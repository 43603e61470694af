// A face description read as the library's request matching reads it.
#ifndef ZNV_RENDER_FACE_WORDS_H
#define ZNV_RENDER_FACE_WORDS_H

#include <string>
#include <vector>

// The words of at most 63 characters of `face`: lower-cased, split at
// spaces, hyphens and underscores, the first ten only.
std::vector<std::string> FaceWords(const std::string &face);

// Which of the words are style words: the last one beginning with "bold",
// "italic" and "oblique" (-1: none).
struct StyleWords {
    int bold = -1;
    int italic = -1;
    int oblique = -1;
};
StyleWords FindStyleWords(const std::vector<std::string> &words);

#endif
