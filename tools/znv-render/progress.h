// A "frame 12/1000" counter on standard error for long multi-frame runs,
// rewritten in place with \r; only on a terminal, and only once a run has
// taken a second, so short runs and redirected output stay silent.
#ifndef ZNV_RENDER_PROGRESS_H
#define ZNV_RENDER_PROGRESS_H

#include <stdint.h>

#include <chrono>

class Progress {
public:
    explicit Progress(int32_t total);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // `done` frames of the total are drawn.
    void Step(int32_t done);

private:
    int32_t total_;
    bool terminal_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_, last_;
};

#endif
