// Loading libkqcore with dlopen against loading libcups, each in a fresh
// process: the case forks, the child loads the library and exits, and the
// time is the parent's wait (the fork and exit are the same on both sides).
// "--count ours|peer" loads the library once in this process inside
// LoadForCount, for bench/run.sh to count under callgrind. The program links
// neither library.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

const char* PathOf(const std::string& side) { return side == "ours" ? KQ_CORE_LIBRARY : "libcups.so.2"; }

}  // namespace

extern "C" __attribute__((noinline)) void* LoadForCount(const char* path) { return dlopen(path, RTLD_LAZY); }

namespace {

void LoadInChild(benchmark::State& state, const char* path) {
    for (auto _ : state) {
        pid_t child = fork();
        if (child < 0) {
            state.SkipWithError("fork failed");
            return;
        }
        if (child == 0) _exit(LoadForCount(path) != nullptr ? 0 : 1);
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the library did not load");
            return;
        }
    }
}

void LoadOurs(benchmark::State& state) { LoadInChild(state, PathOf("ours")); }
void LoadPeer(benchmark::State& state) { LoadInChild(state, PathOf("peer")); }

}  // namespace

BENCHMARK(LoadOurs)->Name("LibraryLoad/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPeer)->Name("LibraryLoad/peer")->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    char root[] = "/tmp/kq-load-bench-XXXXXX";
    if (mkdtemp(root) == nullptr) return 1;
    setenv("KQ_MACHINE_ROOT", root, 1);
    int status = 0;
    if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
        if (LoadForCount(PathOf(argv[2])) == nullptr) {
            std::fprintf(stderr, "%s\n", dlerror());
            status = 1;
        }
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return status;
}
