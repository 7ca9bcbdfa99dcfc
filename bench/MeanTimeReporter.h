#pragma once
// Console output of a benchmark run that also keeps each case's mean wall
// time by name, so a program can print the ratio of two cases after the run.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace kqbench {

class MeanTimeReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // ours / peer, or 0 when either is missing or the peer took no time.
    double Ratio(const std::string& ours, const std::string& peer) const {
        const auto a = times.find(ours);
        const auto b = times.find(peer);
        return a != times.end() && b != times.end() && b->second > 0 ? a->second / b->second : 0;
    }
};

}  // namespace kqbench
