/*
 * short_copy.h - a copy of a few bytes that the walk reads back byte by
 * byte at once. The C library's copy of a short block may store it with
 * a masked vector store, which the store buffer does not forward to the
 * byte loads that follow: they wait until it is written. Words of eight
 * bytes, the last overlapping the one before, forward.
 */
#ifndef LAYOUT_SHORT_COPY_H
#define LAYOUT_SHORT_COPY_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

/* Copies n bytes; the blocks must not overlap. */
static inline void CopyFewBytes(char *to, const char *from, size_t n)
{
    if (n > 64) {
        memcpy(to, from, n);
        return;
    }
    if (n < 8) {
        for (size_t i = 0; i < n; ++i)
            to[i] = from[i];
        return;
    }
    for (size_t i = 0; i + 8 < n; i += 8) {
        uint64_t word;
        memcpy(&word, from + i, 8);
        memcpy(to + i, &word, 8);
    }
    uint64_t last;
    memcpy(&last, from + n - 8, 8);
    memcpy(to + n - 8, &last, 8);
}

#endif /* LAYOUT_SHORT_COPY_H */
