#!/usr/bin/env bash
# Builds everything once with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (the libraries also with libFuzzer's coverage
# feedback), runs every test, runs each benchmark once, then runs the fuzz
# targets from their committed corpora within one time budget. Prints the
# time of each stage.
set -euo pipefail

usage() {
  cat <<'EOF'
Usage: ./test.sh [--help | --all-lines | --io-faults-all | --tsan | --gcc]

Builds one tree, build-test/, with clang, AddressSanitizer and
UndefinedBehaviorSanitizer: the libraries (-O1, with libFuzzer's coverage
feedback, -fsanitize=fuzzer-no-link), the test programs, the benchmarks of
bench/ and the libFuzzer targets of tests/fuzz/, all on those same
libraries. Then runs the whole test suite (ctest), runs each benchmark case
once for a short time, KQ_JOBS programs at once (bench/run.sh --smoke; no
time is checked: bench/run.sh alone builds Release and prints the figures),
and runs the fuzz targets
(scripts/fuzz.sh): each replays its whole committed corpus
(tests/fuzz/<library>/corpus/<target>/) first, then fuzzes for its share
of the budget. A crash fails the run; the input that caused it is kept in
build-test/fuzz-artifacts/<target>/ (the path is printed) to be added to the
corpus as a regression case. New inputs found while fuzzing go to
build-test/fuzz-work/, never into the committed corpus.
Missing Debian packages are installed first (scripts/install-deps.sh);
ccache, when installed, caches the compiles, across clones too.
At the end it prints how long the build, the tests, the benchmarks and the
fuzzing took.

--all-lines does the same, but the sweeps over the shipped product lines
(the product-line tours, the installs of each line's model from a medium)
take every line instead of one line of each family, the one whose own data
adds most to the family's (tests/support/ProductLineSweep.h); it sets
KQ_ALL_PRODUCT_LINES=1, which a single test program takes as well.

--io-faults-all does the same, but the I/O fault run (test IOFaultRun,
cmake/tests/IOFaultRun.py) faults every open, write, fsync, close and
rename of the programs' own documents and records (the installed examples'
and a silent install's), each in every way it can fail (ENOSPC, EIO, a
short write), and every fourth of their other operations (the machine
store's pages, ...), instead of a sample of 50 a program; it configures build-test with -DKQ_IO_FAULTS_ALL=ON (a plain run
sets it OFF again) and takes far longer. Run it before you stop when you
changed how the programs write files.

--tsan instead builds the test programs whose suites start threads with
clang and ThreadSanitizer in a tree of their own, build-tsan/, and runs
those suites alone (scripts/tsan.sh: how they are chosen; suppressions,
each with its reason, in tests/tsan-suppressions.txt). A data race, a
lock-order inversion or a misused lock fails its suite.

--gcc instead builds everything gcc builds (the libraries, the test
programs and the benchmarks; the libFuzzer targets need clang) with gcc
at the package's own optimisation (Release, as ./run.sh builds it),
warnings as errors, in a tree of its own, build-gcc/, and stops there: no
test runs. A warning gcc gives and clang does not fails the build. CI does
not run it (it builds with clang alone); run it before you stop when you
changed C++ sources or tests.

Settings (environment):
  KQ_JOBS           build jobs, parallel benchmarks and fuzzers; tests run
                    one and a half times as many at once
                    (default: nproc)
  KQ_FUZZ_SECONDS   seconds of fuzzing in all, shared between the targets,
                    at least 5 each before the slowest take several shares
                    of that total (scripts/fuzz.sh; default 1200; 0 skips
                    fuzzing, the corpora still run in the test suite)
  KQ_BENCH_MIN_TIME minimum seconds per benchmark case (default 0.01)
  KQ_RULE_DOCUMENTS the Markdown documents the device and UI rule tables are
                    converted from, in order, separated by ";" (unset: the test that the
                    converter writes every committed table again is not built)
EOF
}

io_faults_all=OFF
case "${1:-}" in
  -h|--help) usage; exit 0 ;;
  --tsan)
    cd "$(dirname "$0")"
    bash scripts/install-deps.sh
    start=$(date +%s)
    bash scripts/tsan.sh
    echo "tsan: $(($(date +%s) - start))s"
    exit 0 ;;
  --gcc)
    cd "$(dirname "$0")"
    bash scripts/install-deps.sh
    jobs="${KQ_JOBS:-$(nproc)}"
    if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
      echo "test.sh: KQ_JOBS must be a positive number" >&2
      exit 2
    fi
    start=$(date +%s)
    CC=gcc CXX=g++ cmake -S . -B build-gcc -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DKQ_BUILD_TESTS=ON -DKQ_BUILD_BENCH=ON -DKQ_WERROR=ON
    cmake --build build-gcc -j "$jobs"
    echo "gcc build: $(($(date +%s) - start))s"
    exit 0 ;;
  --all-lines) export KQ_ALL_PRODUCT_LINES=1 ;;
  --io-faults-all) io_faults_all=ON ;;
  "") ;;
  *) echo "test.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
esac

cd "$(dirname "$0")"
jobs="${KQ_JOBS:-$(nproc)}"
fuzz_seconds="${KQ_FUZZ_SECONDS:-1200}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ && "$fuzz_seconds" =~ ^[0-9]+$ ]]; then
  echo "test.sh: KQ_JOBS must be a positive number and KQ_FUZZ_SECONDS a whole number" >&2
  exit 2
fi

stages=()
stage_start=$(date +%s)
run_start=$stage_start
finish_stage() {
  local now
  now=$(date +%s)
  stages+=("$(printf '%-14s %4ds' "$1" $((now - stage_start)))")
  stage_start=$now
}
print_times() {
  local status=$?
  echo
  echo "== times (${jobs} jobs) =="
  local line
  for line in "${stages[@]}"; do echo "  $line"; done
  printf '  %-14s %4ds\n' "total" $(($(date +%s) - run_start))
  exit $status
}
trap print_times EXIT

bash scripts/install-deps.sh

stage_start=$(date +%s)
documents=()
if [ -n "${KQ_RULE_DOCUMENTS:-}" ]; then
  documents=("-DKQ_RULE_DOCUMENTS=$KQ_RULE_DOCUMENTS")
fi
# One configure, one build. The test programs' own code keeps the Debug
# build type's -O0; the libraries and the fuzz targets get -O1 (KQ_FUZZ).
# A warning in the project's own sources is an error (KQ_WERROR).
# Line tables are all the sanitizers' reports need.
CC=clang CXX=clang++ cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
  -DKQ_SANITIZE=ON -DKQ_FUZZ=ON -DKQ_BUILD_TESTS=ON -DKQ_BUILD_BENCH=ON -DKQ_WERROR=ON \
  -DKQ_IO_FAULTS_ALL="$io_faults_all" "${documents[@]}"
cache=false
if command -v ccache >/dev/null 2>&1 && grep -q ccache build-test/CMakeCache.txt; then cache=true; fi
if $cache; then ccache --zero-stats >/dev/null; fi
cmake --build build-test -j "$jobs"
if $cache; then
  echo "ccache: $(ccache --print-stats | awk -F'\t' '$1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 } $1 == "cache_miss" { misses = $2 } END { printf "%d hits, %d misses", hits, misses }')"
fi
finish_stage "build"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A third of the suite's time is spent waiting (peers, timers, other
# processes): half as many tests again as jobs keep the cores busy.
ctest --test-dir build-test --output-on-failure -j "$(( (jobs * 3 + 1) / 2 ))" --timeout 300
finish_stage "tests"

# Each benchmark case once, briefly, in this tree; no time is checked.
KQ_JOBS="$jobs" KQ_BENCH_DIR="$PWD/build-test" KQ_BENCH_MIN_TIME="${KQ_BENCH_MIN_TIME:-0.01}" bash bench/run.sh --smoke
finish_stage "benchmarks"

if [ "$fuzz_seconds" -eq 0 ]; then
  echo "KQ_FUZZ_SECONDS=0: fuzzing skipped"
  exit 0
fi
KQ_JOBS="$jobs" KQ_FUZZ_SECONDS="$fuzz_seconds" bash scripts/fuzz.sh build-test
finish_stage "fuzzing"
