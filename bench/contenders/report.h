/*
 * report.h - the counters that every drawing benchmark reports.
 */
#ifndef ZNV_BENCH_REPORT_H
#define ZNV_BENCH_REPORT_H

#include <benchmark/benchmark.h>

#include "job.h"

namespace job {

// Counters of one drawing run: time per ink glyph (the benchmark's time per
// frame divided by the paragraph's ink glyphs, in seconds: ns once scaled)
// and the ink of one frame, which shows at once a contender that draws less.
inline void Report(benchmark::State &state, long inkPerFrame)
{
    state.counters["glyph_time"] = benchmark::Counter(
        double(ParagraphInkGlyphs()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["ink_px"] = double(inkPerFrame);
    state.counters["glyphs"] = double(ParagraphInkGlyphs());
}

}  // namespace job

#endif  // ZNV_BENCH_REPORT_H
