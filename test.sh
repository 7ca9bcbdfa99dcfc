#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test, then builds the fuzz targets with clang and runs each for
# a bounded time from its committed corpus. Prints the time of each stage.
set -euo pipefail

usage() {
  cat <<'EOF'
Usage: ./test.sh [--help]

Builds the libraries and the test programs with AddressSanitizer and
UndefinedBehaviorSanitizer in build-test/ and runs the whole test suite
(ctest), builds the benchmarks of bench/ in Release (build-bench/) and runs
each case once for a short time (bench/run.sh; no time is checked). Then
builds the libFuzzer targets of tests/fuzz/ with clang in
build-fuzz/ and runs each one from its committed corpus
(tests/fuzz/corpus/<target>/) for a bounded time. A crash fails the run; the
input that caused it is kept in build-fuzz/fuzz-artifacts/<target>/ (the path
is printed) to be added to the corpus as a regression case. New inputs found
while fuzzing go to build-fuzz/fuzz-work/, never into the committed corpus.
Missing Debian packages are installed first (scripts/install-deps.sh).
At the end it prints how long the build, the tests, the benchmarks and the
fuzzing took.

Settings (environment):
  KQ_JOBS           build jobs and parallel tests/fuzzers (default: nproc)
  KQ_FUZZ_SECONDS   seconds each fuzz target runs (default 60; 0 skips fuzzing)
  KQ_BENCH_MIN_TIME minimum seconds per benchmark case (default 0.01)
  KQ_RULE_DOCUMENTS the Markdown documents the device rule tables are converted
                    from, in order, separated by ";" (unset: the test that the
                    converter writes every committed table again is not built)
EOF
}

case "${1:-}" in
  -h|--help) usage; exit 0 ;;
  "") ;;
  *) echo "test.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
esac

cd "$(dirname "$0")"
jobs="${KQ_JOBS:-$(nproc)}"
fuzz_seconds="${KQ_FUZZ_SECONDS:-60}"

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

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

stage_start=$(date +%s)
documents=()
if [ -n "${KQ_RULE_DOCUMENTS:-}" ]; then
  documents=("-DKQ_RULE_DOCUMENTS=$KQ_RULE_DOCUMENTS")
fi
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKQ_SANITIZE=ON -DKQ_BUILD_TESTS=ON "${launcher[@]}" \
  "${documents[@]}"
cmake --build build-test -j "$jobs"
finish_stage "build"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 300
finish_stage "tests"

# The benchmarks build in Release and run once, briefly; no time is checked.
KQ_JOBS="$jobs" KQ_BENCH_MIN_TIME="${KQ_BENCH_MIN_TIME:-0.01}" bash bench/run.sh
finish_stage "benchmarks"

if [ "$fuzz_seconds" -eq 0 ]; then
  echo "KQ_FUZZ_SECONDS=0: fuzzing skipped"
  exit 0
fi

# Only the libraries the fuzz targets link and the targets themselves.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
  -DKQ_SANITIZE=ON -DKQ_FUZZ=ON -DKQ_BUILD_TESTS=ON "${launcher[@]}"
cmake --build build-fuzz -j "$jobs" --target kq_fuzzers
finish_stage "fuzz build"

work="$PWD/build-fuzz/fuzz-work"
artifacts="$PWD/build-fuzz/fuzz-artifacts"
rm -rf "$work"
mkdir -p "$work" "$artifacts"

# One target: its corpus is read, new inputs go to the scratch folder, a
# crashing input is kept under fuzz-artifacts/<name>/.
fuzz_one() {
  local exe=$1 name
  name=$(basename "$exe" _fuzzer)
  mkdir -p "$work/$name/new" "$work/$name/tmp" "$artifacts/$name"
  if TMPDIR="$work/$name/tmp" "$exe" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=30 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$name/" \
      "$work/$name/new" "$PWD/tests/fuzz/corpus/$name" >"$work/$name.log" 2>&1; then
    echo "fuzz $name: no crash in ${fuzz_seconds}s ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$' || echo '?') runs)"
  else
    tail -n 60 "$work/$name.log"
    echo "fuzz $name: FAILED; the input is kept in $artifacts/$name/ (log: $work/$name.log)."
    echo "  Add it to tests/fuzz/corpus/$name/ as a regression case once the fault is mended."
    touch "$work/$name.failed"
  fi
}

targets=(build-fuzz/tests/fuzz/*_fuzzer)
if [ ! -x "${targets[0]}" ]; then
  echo "no fuzz targets were built" >&2
  exit 1
fi
for exe in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$PWD/$exe" &
done
wait
finish_stage "fuzzing"
if compgen -G "$work/*.failed" >/dev/null; then exit 1; fi
