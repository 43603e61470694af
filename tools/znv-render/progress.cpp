/*
 * Throttles the counter against a steady clock: Step records in shown_ that something was printed,
 * and the destructor reads it to decide whether a line needs ending.
 */
#include "progress.h"

#include <stdio.h>

#ifdef _WIN32
#include <io.h>
#define ZNV_ISATTY _isatty
#define ZNV_FILENO _fileno
#else
#include <unistd.h>
#define ZNV_ISATTY isatty
#define ZNV_FILENO fileno
#endif

Progress::Progress(int32_t total)
    : total_(total), terminal_(total > 1 && ZNV_ISATTY(ZNV_FILENO(stderr))), start_(std::chrono::steady_clock::now()),
      last_(start_)
{
}

void Progress::Step(int32_t done)
{
    if (!terminal_)
        return;
    const auto now = std::chrono::steady_clock::now();
    // The last frame skips the 200 ms gap, though not the first second, so a visible counter ends
    // on its total.
    if (now - start_ < std::chrono::seconds(1) || (now - last_ < std::chrono::milliseconds(200) && done < total_))
        return;
    last_ = now;
    shown_ = true;
    fprintf(stderr, "\rznv-render: frame %d/%d", static_cast<int>(done), static_cast<int>(total_));
    fflush(stderr);
}

Progress::~Progress()
{
    // The counter's line ends before anything else is written.
    if (shown_)
        fputc('\n', stderr);
}
