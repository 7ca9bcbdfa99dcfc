// A cabinet of 8,000 small files in one folder (made by gcab before main's
// cases) extracted into a new folder by CCabFileMpt, against cabextract
// extracting the same cabinet. Each extraction's folder is removed outside
// the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include "bench/RunWithRatio.h"
#include "utilities/compression/CCabFileMpt.h"

namespace {

constexpr int kFiles = 8000;
std::string g_root;

std::string Cabinet() { return g_root + "/drive_c/many.cab"; }
std::string Output() { return g_root + "/drive_c/out"; }

void RemoveOutput(benchmark::State& state) {
    state.PauseTiming();
    std::error_code ignored;
    std::filesystem::remove_all(Output(), ignored);
    state.ResumeTiming();
}

void ExtractOurs(benchmark::State& state) {
    for (auto _ : state) {
        RemoveOutput(state);
        DWORD result = 0;
        if (!CCabFileMpt().ExtractCabFile(CZString(u"C:\\many.cab"), CZString(u"C:\\out"), result,
                                          CAB_OverwriteIfDifferentTime))
            state.SkipWithError("the cabinet was not extracted");
    }
    if (!std::filesystem::exists(Output() + "/many/file" + std::to_string(kFiles - 1) + ".txt"))
        state.SkipWithError("the last file is missing");
}

void ExtractPeer(benchmark::State& state) {
    const std::string command = "cabextract -q -d '" + Output() + "' '" + Cabinet() + "'";
    for (auto _ : state) {
        RemoveOutput(state);
        if (std::system(command.c_str()) != 0) state.SkipWithError("cabextract failed");
    }
}

bool MakeCabinet(const std::string& root) {
    g_root = root;
    const std::string source = root + "/source";
    std::filesystem::create_directories(source + "/many");
    std::filesystem::create_directories(root + "/drive_c");
    for (int i = 0; i < kFiles; ++i)
        std::ofstream(source + "/many/file" + std::to_string(i) + ".txt") << "entry " << i << "\n";
    const std::string command = "cd '" + source + "' && gcab -c -z '" + Cabinet() + "' many/* >/dev/null";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "gcab could not make the cabinet\n");
        return false;
    }
    return true;
}

}  // namespace

BENCHMARK(ExtractOurs)->Name("CabinetExtract8000Files/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExtractPeer)->Name("CabinetExtract8000Files/peer")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // Wall time: the peer's work is done in a process of its own.
    return kqbench::RunWithRatio(argc, argv, "CabinetExtract8000Files/ours/real_time",
                                 "CabinetExtract8000Files/peer/real_time",
                                 "CabinetExtract8000Files: ours / cabextract = %.2f\n", MakeCabinet);
}
