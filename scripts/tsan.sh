#!/usr/bin/env bash
# ./test.sh --tsan: the test suites that start threads, built with clang and
# ThreadSanitizer in their own tree (build-tsan/), then run. A suite starts
# threads when its test file does (std::thread, std::async, CreateThread,
# _beginthreadex, the scripted user of the UI tests) or drives a class that
# does (the device sources' download threads, discovery, the SNMP
# transactions, the HTTP and directory clients).
# A race, a lock-order inversion or a use of a freed lock fails the suite
# (halt_on_error); suppressions, each with its reason, are in
# tests/tsan-suppressions.txt.
#   bash scripts/tsan.sh          (KQ_JOBS: build jobs and parallel suites)
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs="${KQ_JOBS:-$(nproc)}"
build=build-tsan
thread_starters='std::thread|PlatformScriptedUser|std::jthread|std::async|CreateThread|_beginthreadex|StartThread|ThreadedBidi|ThreadedWsd|K52ColorPin|K52CustomType|QuentaVCDs|BasicDeviceDetection|DeviceStatus|JobStatus|AutoConfig|ContextBasedRestrictions|DeviceInterface|DeviceDiscovery|CSNMPTransaction|ZHttp|WinHttp|WinInet|LdapClient|LDAPPhonebook|ActiveDirectory'

# The suites: "<program>.<suite>" for each TEST, TEST_F and TEST_P of a test
# file of tests/<folder>/ or its area folders that names a thread starter. The programs and their
# folders are read from the kq_add_test_suite calls of tests/CMakeLists.txt,
# so a test program added there is chosen from with no change here; a folder
# of test files that no call names stops the run.
declare -A programs=()
while read -r program folder; do
  programs[$folder]=$program
done < <(sed -nE 's/^[[:space:]]*kq_add_test_suite\([[:space:]]*([A-Za-z0-9_]+)[[:space:]]+([A-Za-z0-9_]+).*/\1 \2/p' tests/CMakeLists.txt)
if [ ${#programs[@]} -eq 0 ]; then
  echo "tsan.sh: no kq_add_test_suite call in tests/CMakeLists.txt" >&2
  exit 1
fi
for dir in tests/*/; do
  folder=$(basename "$dir")
  if compgen -G "$dir*Test.cpp" >/dev/null && [ -z "${programs[$folder]:-}" ]; then
    echo "tsan.sh: tests/$folder has test files but no test program in tests/CMakeLists.txt" >&2
    exit 1
  fi
done
suites=()
targets=()
for folder in $(printf '%s\n' "${!programs[@]}" | sort); do
  [ -d "tests/$folder" ] || continue
  # The suite's area folders too (tests/platform/gdi/), as kq_add_test_suite globs them.
  found=$(find "tests/$folder" -name '*Test.cpp' -not -path '*/probe/*' -print0 | xargs -0 -r grep -lE "$thread_starters" | xargs -r \
            grep -hoE '^(TEST|TEST_F|TEST_P)\(\s*[A-Za-z0-9_]+' | sed -E 's/.*\(\s*//' | sort -u || true)
  [ -n "$found" ] || continue
  targets+=("${programs[$folder]}")
  while IFS= read -r suite; do suites+=("${programs[$folder]}.$suite"); done <<<"$found"
done
if [ ${#suites[@]} -eq 0 ]; then
  echo "tsan.sh: no thread-starting suites found" >&2
  exit 1
fi
echo "tsan: ${#suites[@]} suites of ${targets[*]}"

# -O1: ThreadSanitizer's checks make -O0 code several times slower still.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DKQ_TSAN=ON -DKQ_BUILD_TESTS=ON -DKQ_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

# The chosen suites by their ctest names; a parameterised suite is listed as
# "<program>.<instantiation>/<suite>".
declare -A chosen=()
for suite in "${suites[@]}"; do chosen[$suite]=1; done
names=()
while read -r name; do
  if [ -n "${chosen[${name%%.*}.${name##*[./]}]:-}" ]; then names+=("$name"); fi
done < <(ctest --test-dir "$build" -N | sed -nE 's/^ *Test +#[0-9]+: (.*)$/\1/p')
if [ ${#names[@]} -eq 0 ]; then
  echo "tsan.sh: none of the chosen suites is a test of $build" >&2
  exit 1
fi
regex="^($(printf '%s|' "${names[@]}" | sed -e 's/|$//' -e 's/\./\\./g'))$"
# intercept_tls_get_addr=0: the runtime's reading of the dynamic TLS blocks
# of a library loaded at run time (libldap's TLS library) takes the block's
# start from a heap chunk header with glibc >= 2.19, reads a wrong size as the
# library's destructors run at exit and dies mapping its shadow ("failed to
# allocate 0xf608... bytes"). glibc allocates those blocks with malloc, whose
# interceptor clears their shadow anyway.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:history_size=4:intercept_tls_get_addr=0:suppressions=$PWD/tests/tsan-suppressions.txt"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 -R "$regex"
