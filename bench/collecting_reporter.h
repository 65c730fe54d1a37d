// A console reporter that also keeps the best time per iteration of each benchmark
// (over repetitions), so that a program can print ratios between benchmarks at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            const double t = r.GetAdjustedCPUTime();
            auto [it, fresh] = best.emplace(r.benchmark_name(), t);
            if (!fresh && t < it->second) it->second = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints "label: N.Nx baseline" from the best times, when both benchmarks ran.
    void PrintRatio(const char* label, const char* name, const char* baseline) const {
        auto i = best.find(name);
        auto b = best.find(baseline);
        if (i != best.end() && b != best.end() && b->second > 0) std::printf("%s: %.1fx baseline\n", label, i->second / b->second);
    }

    std::map<std::string, double> best;
};

// Runs the benchmarks the command line selects (all by default) through `reporter`; false
// when the command line had arguments the library does not know.
inline bool RunCollecting(int* argc, char** argv, CollectingReporter& reporter) {
    benchmark::Initialize(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(*argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    return true;
}
