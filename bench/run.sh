#!/usr/bin/env bash
# Builds the benchmarks at the package's default optimisation (RelWithDebInfo,
# -O2 -g) in a tree of their own, runs every *_bench
# program and prints one table: case | ours | peer | ratio (ours / peer, CPU
# time per iteration; real time for cases timed so). Where valgrind is
# installed, the cases of bench/goals.txt are also counted in callgrind
# instructions (each side alone), printed beside the times with the goal and
# whether it is met, and the first use of the dictionaries per thread is
# counted as well.
#   KQ_JOBS          build jobs, and programs at once in the smoke run (default: nproc)
#   KQ_BENCH_DIR     build folder (default: <source>/build-bench)
#   KQ_BENCH_FILTER  a --benchmark_filter regular expression (default: all)
#   KQ_BENCH_REPETITIONS  runs of each case; the table takes their median (default: 1)
#   KQ_BENCH_MIN_TIME     minimum seconds per case (default: Google Benchmark's own)
#   KQ_BENCH_PAIRS        alternating runs of each side of a paired row (bench/PairedRows.h;
#                         default 3, 1 in the smoke run); the table takes each side's median,
#                         and as the row's ratio the median of the pairs' own ratios, their
#                         spread (lowest–highest, pairs) beside it
# With --smoke (./test.sh, CI) the tree in KQ_BENCH_DIR is taken as built,
# whatever its build type, and every *_bench program runs each case once,
# KQ_JOBS programs at a time; a program that fails fails the run. No table and no callgrind count: the
# figures of an instrumented tree mean nothing.
set -euo pipefail

smoke=false
case "${1:-}" in
  --smoke) smoke=true ;;
  "") ;;
  *) echo "bench/run.sh: unknown argument '$1' (only --smoke)" >&2; exit 2 ;;
esac

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${KQ_BENCH_DIR:-$source_dir/build-bench}"
jobs="${KQ_JOBS:-$(nproc)}"
filter="${KQ_BENCH_FILTER:-.}"
repetitions="${KQ_BENCH_REPETITIONS:-1}"
min_time=()
if [ -n "${KQ_BENCH_MIN_TIME:-}" ]; then min_time=(--benchmark_min_time="$KQ_BENCH_MIN_TIME"); fi

if $smoke; then
  if [ ! -d "$build_dir/bench" ]; then
    echo "bench/run.sh --smoke: no benchmarks built in $build_dir (set KQ_BENCH_DIR)" >&2
    exit 1
  fi
else
  # ccache, when installed, is used by the build itself (CMakeLists.txt).
  cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKQ_BUILD_TESTS=OFF \
    -DKQ_SANITIZE=OFF -DKQ_FUZZ=OFF -DKQ_BUILD_BENCH=ON >/dev/null
  cmake --build "$build_dir" -j "$jobs" >/dev/null
fi

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT

aggregates_only=false
if [ "$repetitions" -gt 1 ]; then aggregates_only=true; fi
found=0
failed=0
programs=$(find "$build_dir/bench" -maxdepth 1 -type f -perm -u+x -name '*_bench' | sort)

# The smoke run reads no figure: KQ_JOBS programs at once, each on a machine
# root of its own, their output printed when they end.
if $smoke; then
  smoke_one() {
    local program="$1" name
    name="$(basename "$program")"
    mkdir -p "$results/$name.root"
    if KQ_BENCH_PAIRS=1 KQ_MACHINE_ROOT="$results/$name.root" "$program" --benchmark_filter="$filter" --benchmark_format=console \
      "${min_time[@]}" >"$results/$name.out" 2>&1; then
      : >"$results/$name.passed"
    fi
  }
  # Reverse order of name: the longest, the watermark writers', start first.
  for program in $(echo "$programs" | sort -r); do
    found=1
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    echo "running $(basename "$program")" >&2
    smoke_one "$program" &
  done
  wait
  for program in $programs; do
    name="$(basename "$program")"
    cat "$results/$name.out" >&2
    if [ ! -e "$results/$name.passed" ]; then
      echo "$name failed" >&2
      failed=1
    fi
  done
  if [ "$found" = 0 ]; then
    echo "no benchmark programs were built (is Google Benchmark installed?)" >&2
    exit 1
  fi
  if [ "$failed" = 0 ]; then echo "benchmarks: every program ran (smoke run, figures not read)"; fi
  exit "$failed"
fi

while IFS= read -r program; do
  found=1
  name="$(basename "$program")"
  echo "running $name" >&2
  # As in the smoke run: each program on a machine root of its own, never
  # the user's.
  mkdir -p "$results/$name.root"
  if ! KQ_MACHINE_ROOT="$results/$name.root" "$program" --benchmark_filter="$filter" --benchmark_format=console "${min_time[@]}" \
    --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only="$aggregates_only" \
    --benchmark_out="$results/$name.json" --benchmark_out_format=json >&2; then
    echo "$name failed" >&2
    failed=1
  fi
done <<<"$programs"
if [ "$found" = 0 ]; then
  echo "no benchmark programs were built (is Google Benchmark installed?)" >&2
  exit 1
fi

# One dlopen of a library in a fresh process (library_load_bench --count):
# its instructions.
count_load() {
  local program="$1" side="$2" out="$results/callgrind/LibraryLoad-$2"
  mkdir -p "$out/root"
  (cd "$out" && KQ_MACHINE_ROOT="$out/root" valgrind --tool=callgrind --collect-atstart=no --toggle-collect=LoadForCount \
     --callgrind-out-file="$out/cg.out" "$program" --count "$side" </dev/null >/dev/null 2>&1) || return 0
  if [ -f "$out/cg.out" ]; then awk '/^totals:/ { print $2; exit }' "$out/cg.out"; fi
}

# One call of a case's function under callgrind, after a first call: its
# instructions.
count_instructions() {
  local program="$1" name="$2" out="$results/callgrind/$2"
  mkdir -p "$out/root"
  (cd "$out" && KQ_MACHINE_ROOT="$out/root" valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*(benchmark::State&)' \
     --dump-after='*(benchmark::State&)' --callgrind-out-file="$out/cg.out" "$program" \
     --benchmark_filter="^$name(/.*)?\$" --benchmark_min_time=0 --benchmark_repetitions=2 \
     </dev/null >/dev/null 2>&1) || return 0
  local n=1
  while [ -f "$out/cg.out.$((n + 1))" ]; do n=$((n + 1)); done
  if [ -f "$out/cg.out.$n" ]; then awk '/^totals:/ { print $2; exit }' "$out/cg.out.$n"; fi
}

: >"$results/instructions.tsv"
if command -v valgrind >/dev/null; then
  while read -r row _ judged _; do
    case "$row" in ''|'#'*) continue ;; esac
    [ "${judged:-}" != time ] || continue
    [ "${judged:-}" != instructions ] || continue  # a bound of its own (FirstUsePerThread)
    for side in ours peer; do
      if [ "$row" = LibraryLoad ]; then
        program="$build_dir/bench/library_load_bench"
        [ -x "$program" ] || continue
        printf '%s\n' "$row/$side" | grep -Eq -- "$filter" || continue
        echo "counting $row/$side under callgrind" >&2
        count="$(count_load "$program" "$side")"
        [ -z "$count" ] || printf '%s\t%s\t%s\n' "$row" "$side" "$count" >>"$results/instructions.tsv"
        continue
      fi
      while IFS= read -r program; do
        listed="$("$program" --benchmark_list_tests --benchmark_filter="^$row/$side(/.*)?\$" </dev/null 2>/dev/null |
          grep -v '^$' || true)"
        [ -n "$listed" ] || continue
        [ -z "$filter" ] || printf '%s\n' "$listed" | grep -Eq -- "$filter" || continue
        echo "counting $row/$side under callgrind" >&2
        count="$(count_instructions "$program" "$row/$side")"
        [ -z "$count" ] || printf '%s\t%s\t%s\n' "$row" "$side" "$count" >>"$results/instructions.tsv"
      done < <(find "$build_dir/bench" -maxdepth 1 -type f -perm -u+x -name '*_bench' | sort)
    done
  done <"$source_dir/bench/goals.txt"
fi

first_use=""
if command -v valgrind >/dev/null && [ -x "$build_dir/bench/dictionaries_first_use" ]; then
  echo "counting the first use per thread under callgrind" >&2
  mkdir -p "$results/first-use.root"
  (cd "$results" && KQ_MACHINE_ROOT="$results/first-use.root" valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$results/cg.out" \
     "$build_dir/bench/dictionaries_first_use" >/dev/null 2>"$results/cg.log") || true
  dump="$(grep -l 'first-use' "$results"/cg.out* 2>/dev/null | head -n 1 || true)"
  if [ -n "$dump" ]; then
    first_use="$(awk '/^totals:/ { print $2; exit }' "$dump")"
  fi
fi

python3 - "$results" "$first_use" "$source_dir/bench/goals.txt" <<'PY'
import glob, json, sys

factor = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
cases = {}
order = []
for path in sorted(glob.glob(sys.argv[1] + "/*.json")):
    with open(path) as f:
        text = f.read()
    if not text.strip():
        continue  # the filter matched none of the program's cases
    data = json.loads(text)
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            continue
        if b.get("run_type", "iteration") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        parts = b.get("run_name", b["name"]).split("/")
        sides = [i for i, p in enumerate(parts) if p in ("ours", "peer")]
        if not sides:
            continue
        case, side = "/".join(parts[:sides[0]]), parts[sides[0]]
        if case not in cases:
            cases[case] = {}
            order.append(case)
        # Cases timed in real time (work on other threads) report that.
        clock = "real_time" if "real_time" in parts else "cpu_time"
        cases[case].setdefault(side, []).append(b[clock] * factor[b.get("time_unit", "ns")])

# A paired row's side runs several times, alternating with the other side:
# its median. Each pair's own ratio (a run of ours over the peer's run beside
# it) is kept too: a row judged on time takes their median, printed with
# their spread.
def median(values):
    values = sorted(values)
    return values[len(values) // 2] if len(values) % 2 else (values[len(values) // 2 - 1] + values[len(values) // 2]) / 2
pair_ratios = {}
for case in cases:
    runs = cases[case]
    if len(runs.get("ours", [])) > 1 and len(runs.get("ours", [])) == len(runs.get("peer", [])):
        pair_ratios[case] = [o / p for o, p in zip(runs["ours"], runs["peer"]) if p]
    for side in runs:
        runs[side] = median(runs[side])

def show(ns):
    if ns is None:
        return "—"
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return "%.3g %s" % (ns / scale, unit)
    return "%.3g ns" % ns

# case -> [(limit, strictly below, judged on time alone)]: a case may have
# a goal on instructions and one on time.
goals = {}
bounds = {}
with open(sys.argv[3]) as f:
    for line in f:
        fields = line.split()
        if fields and not fields[0].startswith("#"):
            strict = fields[1].startswith("<")
            if fields[2:3] == ["instructions"]:
                # A bound in instructions of its own, not a ratio (the first use per thread).
                bounds[fields[0]] = (float(fields[1].lstrip("<")), strict, False)
                continue
            goals.setdefault(fields[0], []).append((float(fields[1].lstrip("<")), strict, fields[2:3] == ["time"]))
instructions = {}
with open(sys.argv[1] + "/instructions.tsv") as f:
    for line in f:
        case, side, count = line.split()
        instructions.setdefault(case, {})[side] = int(count)

def within(value, limit, strict):
    return value < limit if strict else value <= limit

def count(n):
    return "{:,}".format(n) if n is not None else "—"

rows = [("case", "ours", "peer", "ratio", "pairs", "ours instr", "peer instr", "instr ratio", "goal", "met")]
for case in order:
    ours, peer = cases[case].get("ours"), cases[case].get("peer")
    ratio = ours / peer if ours and peer else None
    pairs = "—"
    if pair_ratios.get(case):
        ratios = pair_ratios[case]
        pairs = "%.2fx (%.2f–%.2f, %d)" % (median(ratios), min(ratios), max(ratios), len(ratios))
        ratio = median(ratios)
    counted = instructions.get(case, {})
    ours_i, peer_i = counted.get("ours"), counted.get("peer")
    ratio_i = ours_i / peer_i if ours_i and peer_i else None
    goal, met = "—", "—"
    if case in goals:
        shown, verdicts = [], []
        for limit, strict, on_time in goals[case]:
            shown.append(("< %.2f" if strict else "<= %.2f") % limit + (" (time)" if on_time else ""))
            judged = ratio if on_time or ratio_i is None else ratio_i
            if judged is None:
                verdicts.append("—")
                continue
            verdict = "met" if within(judged, limit, strict) else "not met"
            if judged is ratio:
                verdict += " (time)"
            verdicts.append(verdict)
        goal, met = "; ".join(shown), "; ".join(verdicts)
    rows.append((case, show(ours), show(peer), "%.2fx" % ratio if ratio else "—", pairs, count(ours_i), count(peer_i),
                 "%.3fx" % ratio_i if ratio_i else "—", goal, met))
if sys.argv[2]:
    first_use = int(sys.argv[2])
    goal, met = "—", "—"
    if "FirstUsePerThread" in bounds:
        limit, strict, _ = bounds["FirstUsePerThread"]
        goal = ("< " if strict else "<= ") + count(int(limit)) + " instr"
        met = "met" if within(first_use, limit, strict) else "not met"
    rows.append(("FirstUsePerThread", "—", "—", "—", "—", count(first_use), "—", "—", goal, met))
widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
for n, r in enumerate(rows):
    print(" | ".join(c.ljust(w) for c, w in zip(r, widths)))
    if n == 0:
        print("-|-".join("-" * w for w in widths))
PY
exit "$failed"
