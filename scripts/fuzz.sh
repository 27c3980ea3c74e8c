#!/usr/bin/env bash
# Runs every fuzz target (tests/fuzz) long, side by side, and prints per target: executions,
# executions per second, crashes, timeouts and out-of-memory inputs. Faults do not stop a run:
# each faulty input is written to <out>/<target>/ to be kept in tests/fuzz/corpus/<target>/.
# Usage: scripts/fuzz.sh [seconds per target, default 300] [target names...]
# Env: BUILD (default build-fuzz; configured with clang-14 and built here), JOBS (targets run at
# once, default 4), OUT (default $BUILD/fuzz-runs).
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

# One line per target in fuzzers.txt: name, program, corpus folders (the first takes new inputs).
selected=()
while read -r name program dirs; do
  if [ "$#" -eq 0 ] || printf '%s\n' "$@" | grep -qx "$name"; then
    selected+=("$name|$program|$dirs")
  fi
done <"$build/fuzzers.txt"

run() {
  IFS='|' read -r name program dirs <<<"$1"
  mkdir -p "$out/$name"
  # Fork mode with one worker keeps going past a crash, a timeout or an out-of-memory input.
  # shellcheck disable=SC2086
  "$program" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=30 \
    -rss_limit_mb=2048 -max_total_time="$seconds" -artifact_prefix="$out/$name/" $dirs \
    >"$out/$name.log" 2>&1 || true
}
export -f run
export seconds out
printf '%s\n' "${selected[@]}" | xargs -P "$jobs" -I{} bash -c 'run "$@"' _ {}

printf '%-20s %14s %10s %8s %9s %5s\n' target executions exec/s crashes timeouts oom
for entry in "${selected[@]}"; do
  name="${entry%%|*}"
  # The last status line: "#N: cov: .. exec/s E oom/timeout/crash: O/T/C time: Ss ...".
  line=$(grep -E '^#[0-9]+: cov:' "$out/$name.log" | tail -1 || true)
  if [ -z "$line" ]; then
    printf '%-20s %s\n' "$name" "no status line: see $out/$name.log"
    continue
  fi
  execs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$line")
  rate=$(sed -E 's/.*exec\/s:? ([0-9]+).*/\1/' <<<"$line")
  read -r oom timeouts crashes < <(sed -E 's/.*oom\/timeout\/crash: ([0-9]+)\/([0-9]+)\/([0-9]+).*/\1 \2 \3/' <<<"$line")
  printf '%-20s %14s %10s %8s %9s %5s\n' "$name" "$execs" "$rate" "$crashes" "$timeouts" "$oom"
done
echo "logs and faulty inputs: $out"
