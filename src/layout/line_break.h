/*
 * line_break.h - the one rule by which text breaks into lines.
 */
#ifndef LAYOUT_LINE_BREAK_H
#define LAYOUT_LINE_BREAK_H

/* Bytes of the break at `p`: 2 for CR LF or LF CR, 1 for any other CR or
 * LF, 0 when `p` is no break. */
static inline int LineBreakLength(const char *p)
{
    if (p[0] != '\r' && p[0] != '\n')
        return 0;
    if ((p[1] == '\r' || p[1] == '\n') && p[1] != p[0])
        return 2;
    return 1;
}

#endif /* LAYOUT_LINE_BREAK_H */
