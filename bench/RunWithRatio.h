#pragma once
// The main of a benchmark program: the platform's machine (registry, files)
// in a temporary folder of the run's own, the cases (through a
// MeanTimeReporter where two are compared), a line with each ratio of mean
// times, then the folder removed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>
#include "bench/MeanTimeReporter.h"

namespace kqbench {

// Printed after the run when both cases ran: sentence, a printf format with
// one floating conversion, given the mean time of ours over that of peer.
struct RatioLine {
    std::string ours, peer, sentence;
};

// Runs prepare(root) on the machine root first (what stays out of the
// measured cases); when it answers false no case runs and the program fails.
inline int RunWithRatios(int argc, char** argv, const std::vector<RatioLine>& lines,
                         const std::function<bool(const std::string& root)>& prepare = nullptr) {
    char root[] = "/tmp/kq-bench-root-XXXXXX";
    if (mkdtemp(root) == nullptr) return 1;
    setenv("KQ_MACHINE_ROOT", root, 1);
    const bool prepared = !prepare || prepare(root);
    if (prepared) {
        benchmark::Initialize(&argc, argv);
        MeanTimeReporter reporter;
        if (lines.empty())
            benchmark::RunSpecifiedBenchmarks();
        else
            benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        for (const RatioLine& line : lines) {
            if (const double ratio = reporter.Ratio(line.ours, line.peer)) std::printf(line.sentence.c_str(), ratio);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return prepared ? 0 : 1;
}

// The same without a ratio: the cases on a machine root of their own.
inline int RunInMachineRoot(int argc, char** argv, const std::function<bool(const std::string& root)>& prepare) {
    return RunWithRatios(argc, argv, {}, prepare);
}

inline int RunWithRatio(int argc, char** argv, const std::string& ours, const std::string& peer,
                        const std::string& sentence,
                        const std::function<bool(const std::string& root)>& prepare = nullptr) {
    return RunWithRatios(argc, argv, {{ours, peer, sentence}}, prepare);
}

}  // namespace kqbench
