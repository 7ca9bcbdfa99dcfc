#!/usr/bin/env bash
# Runs every libFuzzer target of a build tree within one time budget.
#   bash scripts/fuzz.sh <build folder>
# Each target (built into <build>/tests/fuzz/) first replays its whole
# committed corpus (tests/fuzz/<library>/corpus/<name>/), one run per input,
# whatever the budget, so every regression input runs every time; then it
# fuzzes for its share of KQ_FUZZ_SECONDS (the total, default 1200, shared
# evenly, at least 5 s each), KQ_JOBS (default nproc) targets at a time. The
# targets of the weights below, whose inputs cost many times a typical
# one's, take that many shares out of the same total (the others' shares
# shrink to match), and start first.
# New inputs go to <build>/fuzz-work/<name>/new, never into the committed
# corpus; a crashing input is kept in <build>/fuzz-artifacts/<name>/.
# Prints each target's executions and the total; exits non-zero when any
# target crashed.
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(cd "${1:?usage: scripts/fuzz.sh <build folder>}" && pwd)"
jobs="${KQ_JOBS:-$(nproc)}"
budget="${KQ_FUZZ_SECONDS:-1200}"
for setting in jobs budget; do
  if ! [[ "${!setting}" =~ ^[0-9]+$ ]]; then
    echo "fuzz.sh: $setting must be a whole number, not '${!setting}'" >&2
    exit 2
  fi
done
if [ "$jobs" -lt 1 ]; then jobs=1; fi

targets=()
while IFS= read -r exe; do targets+=("$exe"); done \
  < <(find "$build_dir/tests/fuzz" -maxdepth 1 -type f -perm -u+x -name '*_fuzzer' 2>/dev/null | sort)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz.sh: no fuzz targets in $build_dir/tests/fuzz (configure with -DKQ_FUZZ=ON)" >&2
  exit 1
fi
even=$((budget / ${#targets[@]}))
if [ "$even" -lt 5 ]; then even=5; fi
# Shares of the fuzzing time: a target's inputs that cost so many times a
# typical one's (an animation played, a modem's waits) get so many shares.
declare -A weight=([animatedgif]=6 [hayesanswer]=6)
shares=0
for exe in "${targets[@]}"; do shares=$((shares + ${weight[$(basename "$exe" _fuzzer)]:-1})); done
unit=$((even * ${#targets[@]} / shares))
if [ "$unit" -lt 1 ]; then unit=1; fi
share_of() { echo $((unit * ${weight[$1]:-1})); }
heavy=""
for name in $(printf '%s\n' "${!weight[@]}" | sort); do heavy+="${heavy:+, }$name $(share_of "$name")s"; done
echo "fuzzing ${#targets[@]} targets, ${unit}s each after their corpus (${heavy}), ${jobs} at a time" \
  "(KQ_FUZZ_SECONDS=${budget} in all)"

work="$build_dir/fuzz-work"
artifacts="$build_dir/fuzz-artifacts"
rm -rf "$work"
mkdir -p "$work" "$artifacts"

# A target's committed corpus, in the folder of the library it reads for
# (tests/fuzz/<library>/corpus/<name>/); nothing when it has none.
corpus_of() {
  local folder
  for folder in "$source_dir"/tests/fuzz/*/corpus/"$1"; do
    if [ -d "$folder" ]; then
      echo "$folder"
      return
    fi
  done
}

# One target: the replay of its corpus, then the fuzzing. The outcome goes
# to <work>/<name>.result: "ok <inputs> <executions>" or "failed".
fuzz_one() {
  local exe=$1 name corpus log share inputs=()
  name=$(basename "$exe" _fuzzer)
  share=$(share_of "$name")
  corpus=$(corpus_of "$name")
  log="$work/$name.log"
  mkdir -p "$work/$name/new" "$work/$name/tmp" "$artifacts/$name"
  if [ -n "$corpus" ]; then
    while IFS= read -r input; do inputs+=("$input"); done < <(find "$corpus" -type f | sort)
  fi
  local options=(-rss_limit_mb=2048 -timeout=30 -artifact_prefix="$artifacts/$name/")
  # The replay: each committed input once (libFuzzer's regression mode).
  if [ ${#inputs[@]} -gt 0 ] && ! TMPDIR="$work/$name/tmp" "$exe" "${options[@]}" "${inputs[@]}" >"$log" 2>&1; then
    echo "failed replay" >"$work/$name.result"
    return
  fi
  local seeds=("$work/$name/new")
  if [ -n "$corpus" ]; then seeds+=("$corpus"); fi
  if TMPDIR="$work/$name/tmp" "$exe" "${options[@]}" -max_total_time="$share" -print_final_stats=1 \
      "${seeds[@]}" >>"$log" 2>&1; then
    local runs
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || true)
    echo "ok ${#inputs[@]} ${runs:-0}" >"$work/$name.result"
  else
    echo "failed fuzzing" >"$work/$name.result"
  fi
}

report() {
  local name=$1 result corpus share
  share=$(share_of "$name")
  read -r -a result <"$work/$name.result"
  if [ "${result[0]}" = ok ]; then
    printf 'fuzz %-22s %4d corpus inputs, %10d executions in %ds, no crash\n' \
      "$name" "${result[1]}" "${result[2]}" "$share"
  else
    tail -n 60 "$work/$name.log"
    echo "fuzz $name: FAILED in its ${result[1]}; the input is kept in $artifacts/$name/ (log: $work/$name.log)."
    corpus=$(corpus_of "$name")
    corpus=${corpus#"$source_dir"/}
    echo "  Add it to ${corpus:-tests/fuzz/<library>/corpus/$name}/ as a regression case once the fault is mended."
  fi
}

# The weighted targets first, so that none of them is left running alone.
ordered=()
for exe in "${targets[@]}"; do [ -z "${weight[$(basename "$exe" _fuzzer)]:-}" ] || ordered+=("$exe"); done
for exe in "${targets[@]}"; do [ -n "${weight[$(basename "$exe" _fuzzer)]:-}" ] || ordered+=("$exe"); done
for exe in "${ordered[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$exe" &
done
wait

total=0
failed=0
for exe in "${targets[@]}"; do
  name=$(basename "$exe" _fuzzer)
  if [ ! -f "$work/$name.result" ]; then echo "failed runner" >"$work/$name.result"; fi
  report "$name"
  read -r -a result <"$work/$name.result"
  if [ "${result[0]}" = ok ]; then
    total=$((total + result[2]))
  else
    failed=$((failed + 1))
  fi
done
echo "fuzz total: ${#targets[@]} targets, $total executions, $failed failed"
[ "$failed" -eq 0 ]
