// Starting contexts over one font set: the first ZNV_Initialize of a process
// (each sample a fresh child process, fontconfig's cache warm), a later one,
// and the heap that 1,000 live contexts hold beyond one.
//
// The font set is FONTCONFIG_FILE from ZNV_BENCH_FONTCONFIG, else the build's
// standard set; ZNV_BENCH_SET names it in the rows. The parent process makes
// no znv call before the first-start rows, so that every child starts cold.
#include <benchmark/benchmark.h>
#include <znv.h>

#include <malloc.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "standard_fonts.h"

namespace {

bool gParentStarted = false;  // the parent has made a znv call

double Seconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// One child process that times its first ZNV_Initialize; -1 on failure.
double FirstInitializeInChild()
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const double start = Seconds();
        ZNV_Context *context = ZNV_Initialize();
        double elapsed = Seconds() - start;
        if (!context)
            elapsed = -1;
        ssize_t written = write(pipeEnds[1], &elapsed, sizeof elapsed);
        _exit(written == sizeof elapsed ? 0 : 1);
    }
    close(pipeEnds[1]);
    double elapsed = -1;
    if (child < 0 || read(pipeEnds[0], &elapsed, sizeof elapsed) != sizeof elapsed)
        elapsed = -1;
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return elapsed;
}

void FirstInitialize(benchmark::State &state)
{
    if (gParentStarted) {
        state.SkipWithError("the parent has started znv: run the first-start rows first");
        return;
    }
    FirstInitializeInChild();  // warms fontconfig's cache and the page cache
    for (auto _ : state) {
        const double elapsed = FirstInitializeInChild();
        if (elapsed < 0) {
            state.SkipWithError("the child's ZNV_Initialize failed");
            break;
        }
        state.SetIterationTime(elapsed);
    }
}

void LaterInitialize(benchmark::State &state)
{
    gParentStarted = true;
    ZNV_Context *first = ZNV_Initialize();
    for (auto _ : state) {
        ZNV_Context *context = ZNV_Initialize();
        benchmark::DoNotOptimize(context);
        ZNV_Release(context);
    }
    ZNV_Release(first);
}

size_t HeapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The heap that contexts 2 to N add to the first; one round is enough.
void LiveContexts(benchmark::State &state)
{
    gParentStarted = true;
    const int count = int(state.range(0));
    double added = 0;
    for (auto _ : state) {
        std::vector<ZNV_Context *> contexts;
        contexts.reserve(size_t(count));
        contexts.push_back(ZNV_Initialize());
        const size_t one = HeapInUse();
        for (int i = 1; i < count; ++i)
            contexts.push_back(ZNV_Initialize());
        added = double(HeapInUse()) - double(one);
        for (ZNV_Context *context : contexts)
            ZNV_Release(context);
    }
    state.counters["heap_added_mib"] = added / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char **argv)
{
    const char *config = std::getenv("ZNV_BENCH_FONTCONFIG");
    if (config && *config)
        setenv("FONTCONFIG_FILE", config, 1);
    else
        UseStandardFonts();
    const char *set = std::getenv("ZNV_BENCH_SET");
    const std::string name = set && *set ? set : "standard";
    benchmark::RegisterBenchmark(("start/first/" + name).c_str(), FirstInitialize)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark(("start/later/" + name).c_str(), LaterInitialize)->Unit(benchmark::kMicrosecond);
    // ZNV_BENCH_LIVE: fewer live contexts, where 1,000 would take minutes.
    const char *live = std::getenv("ZNV_BENCH_LIVE");
    benchmark::RegisterBenchmark(("start/live_contexts/" + name).c_str(), LiveContexts)
        ->Arg(live && *live ? std::atoi(live) : 1000)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
