#!/usr/bin/env bash
# Runs every fuzz target (tests/fuzz) long, side by side, and prints per target: executions,
# executions per second, crashes, timeouts and out-of-memory inputs. A fault does not end a run:
# each faulty input is written to <out>/<target>/ to be kept in tests/fuzz/corpus/<target>/.
# Usage: scripts/fuzz.sh [seconds per target, default 300] [target names...]
# Env: BUILD (default build-fuzz; configured with clang-14 and built here), JOBS (targets run at
# once, default 4), OUT (default $BUILD/fuzz-runs), WORKERS (fuzzer processes of one run per
# target, sharing its corpus, default 1; WORKERS_<target> for one target), NICE (niceness of
# the runs, default 0), RUNS (a worker stops after this many executions; exec/s counts the time
# the target really ran).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-300}"
shift || true
build="${BUILD:-$here/build-fuzz}"
jobs="${JOBS:-4}"
out="${OUT:-$build/fuzz-runs}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DTIPTOE_FUZZ=ON -DTIPTOE_FRONTEND=OFF -DTIPTOE_BENCH=OFF \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
cmake --build "$build" --parallel "${BUILD_JOBS:-6}" --target fuzzers
export TIPTOE_SOURCE_DIR="$here"
symbolizer=external_symbolizer_path=/usr/lib/llvm-14/bin/llvm-symbolizer
export ASAN_OPTIONS="${ASAN_OPTIONS:-$symbolizer}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:$symbolizer}"

# One line per target in fuzzers.txt: name, program, its own flags and corpus folders (the first
# folder takes new inputs).
selected=()
while read -r name program dirs; do
  if [ "$#" -eq 0 ] || printf '%s\n' "$@" | grep -qx "$name"; then
    selected+=("$name|$program|$dirs")
  fi
done <"$build/fuzzers.txt"

run() {
  IFS='|' read -r name program dirs <<<"$1"
  mkdir -p "$out/$name"
  : >"$out/$name.log"
  local workers_var="WORKERS_$name"
  local workers="${!workers_var:-${WORKERS:-1}}"
  local runs="${RUNS:+-runs=$RUNS}" start=$SECONDS
  if [ "$workers" -gt 1 ]; then
    # One run of libFuzzer's own workers (-jobs, one job each): each writes fuzz-<n>.log in the
    # folder it starts in. A worker that meets a fault stops there; the others go on. They take
    # up each other's finds every 30 s: looking through a corpus of thousands every second cost
    # the loader's workers a tenth of their time.
    mkdir -p "$out/$name.workers"
    # shellcheck disable=SC2086
    (cd "$out/$name.workers" && nice -n "${NICE:-0}" "$program" -workers="$workers" \
      -jobs="$workers" -reload=30 -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 $runs \
      -max_total_time="$seconds" -artifact_prefix="$out/$name/" $dirs >"$out/$name.log" 2>&1) || true
    echo $((SECONDS - start)) >"$out/$name.seconds"
    local log execs
    for log in "$out/$name.workers"/fuzz-*.log; do
      cat "$log" >>"$out/$name.log"
      execs=$(sed -nE 's/^stat::number_of_executed_units: ([0-9]+)/\1/p' "$log" | tail -1)
      [ -n "$execs" ] || execs=$(sed -nE 's/^#([0-9]+)\s.*/\1/p' "$log" | tail -1)
      echo "${execs:-0}" >>"$out/$name.execs"
    done
    return
  fi
  # In the fuzzer's own process (fork mode replays the corpus in every job, which costs the
  # loader's targets most of their time); a fault ends a round, and the next round goes on
  # with the time left. The artifact's prefix tells its kind.
  local end=$((SECONDS + seconds)) round=0
  while [ $((end - SECONDS)) -gt 0 ]; do
    round=$((round + 1))
    # shellcheck disable=SC2086
    nice -n "${NICE:-0}" "$program" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 $runs \
      -max_total_time=$((end - SECONDS)) -artifact_prefix="$out/$name/" $dirs \
      >"$out/$name.round" 2>&1 || true
    cat "$out/$name.round" >>"$out/$name.log"
    # The executions of a round: its final count, or its last status line after a fault.
    local execs
    execs=$(sed -nE 's/^stat::number_of_executed_units: ([0-9]+)/\1/p' "$out/$name.round" | tail -1)
    [ -n "$execs" ] || execs=$(sed -nE 's/^#([0-9]+)\s.*/\1/p' "$out/$name.round" | tail -1)
    echo "${execs:-0}" >>"$out/$name.execs"
    grep -q '^stat::number_of_executed_units' "$out/$name.round" && ! grep -q 'Test unit written' "$out/$name.round" && break
  done
  rm -f "$out/$name.round"
  echo $((SECONDS - start)) >"$out/$name.seconds"
}
export -f run
export seconds out
rm -rf "$out"
printf '%s\n' "${selected[@]}" | xargs -P "$jobs" -I{} bash -c 'run "$@"' _ {}

printf '%-20s %14s %10s %8s %9s %5s %8s\n' target executions exec/s crashes timeouts oom workers
for entry in "${selected[@]}"; do
  name="${entry%%|*}"
  execs=$(paste -sd+ "$out/$name.execs" 2>/dev/null | bc)
  count() { find "$out/$name" -maxdepth 1 -name "$1-*" | wc -l; }
  workers_var="WORKERS_$name"
  took=$(cat "$out/$name.seconds" 2>/dev/null || echo "$seconds")
  printf '%-20s %14s %10s %8s %9s %5s %8s\n' "$name" "${execs:-0}" "$(( ${execs:-0} / (took > 0 ? took : 1) ))" \
    "$(count crash)" "$(count timeout)" "$(count oom)" "${!workers_var:-${WORKERS:-1}}"
done
echo "logs and faulty inputs: $out"
