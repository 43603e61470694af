/*
 * paragraph.h - the fixed English paragraph that the drawing benchmarks draw:
 * 1,200 bytes of ASCII, 18 lines broken by a line feed about every 70
 * characters, so every contender draws the same glyphs on the same lines.
 */
#ifndef ZNV_BENCH_PARAGRAPH_H
#define ZNV_BENCH_PARAGRAPH_H

static const char kParagraph[] =
    "The harbour lights came on one by one as the evening ferry turned past\n"
    "the breakwater, and the passengers on the upper deck pulled their\n"
    "coats closer against the wind. A boy near the rail counted the cranes\n"
    "along the quay while his grandmother read the timetable aloud,\n"
    "checking each stop against a folded map she had carried for years.\n"
    "Somewhere below, the engine changed its note, and the whole vessel\n"
    "leaned gently towards the old fish market, where vendors were already\n"
    "stacking empty crates and hosing down the stones. On the far shore the\n"
    "town climbed the hill in uneven terraces of red roofs and white walls,\n"
    "broken here and there by the dark green of a garden or the square\n"
    "tower of a church. The captain sounded the horn twice, a long note and\n"
    "a short one, the signal that every child on the island learned before\n"
    "they could read. People began to gather their bags, fold their\n"
    "newspapers and wake the sleepers beside them. A woman in a blue scarf\n"
    "laughed at something her friend said, and the sound carried over the\n"
    "water. Then the ropes were thrown, the gangway rattled down, and the\n"
    "crowd moved slowly ashore into the warm light of the square, where the\n"
    "cafe tables stood waiting for them.";

/* Bytes before the NUL. */
static const int kParagraphLength = (int)sizeof(kParagraph) - 1;

/* Characters that put ink on the frame: neither a space nor a line break.
 * Benchmarks report time per one of these. */
static inline int ParagraphInkGlyphs(void)
{
    int n = 0;
    for (const char *p = kParagraph; *p; ++p)
        if (*p != ' ' && *p != '\n')
            ++n;
    return n;
}

#endif /* ZNV_BENCH_PARAGRAPH_H */
