#!/usr/bin/env bash
# Soak: seeded bot runs of the shipped levels (level 1 and 2, won and caught) under
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer. Every run is played twice,
# first one at a time, then all again several at once, and each seed's output must be byte for
# byte the same both times, with no sanitizer report and no leak. Then one long headless run
# (level 2's survival patrol, at the fixed frame time) samples the resident memory over the
# game time and fails on growth beyond a bound once it has warmed up.
#
# Usage: scripts/soak.sh [--runs N] [--seconds S] [--jobs J] [--build DIR] [--keep DIR]
#   --runs N      seeded bot runs (default 100)
#   --seconds S   game time of the memory run (default 3600: an hour)
#   --jobs J      runs at once in the parallel pass (default: the cores, at most 6)
#   --build DIR   the sanitizer build (default build-asan; configured and built when missing)
#   --keep DIR    keep every run's output there (default: a temporary folder, removed)
#   --bound KIB   allowed growth of resident memory after the warm-up (default 16384)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs=100
seconds=3600
jobs="$(nproc)"
[ "$jobs" -gt 6 ] && jobs=6
build="$here/build-asan"
keep=""
bound=16384
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs="$2" ;;
    --seconds) seconds="$2" ;;
    --jobs) jobs="$2" ;;
    --build) build="$2" ;;
    --keep) keep="$2" ;;
    --bound) bound="$2" ;;
    *)
        sed -n '9,15p' "$0"
        exit 2
        ;;
    esac
    shift 2
done

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
        -DTIPTOE_WERROR=ON -DTIPTOE_SANITIZE=ON -DTIPTOE_BENCH=OFF >/dev/null
fi
cmake --build "$build" --parallel "$jobs" --target tiptoe >/dev/null
tiptoe="$build/frontend/tiptoe"
scripts="$here/content/scripts"

if [ -n "$keep" ]; then
    work="$keep"
    mkdir -p "$work"
else
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
fi
symbolizer=external_symbolizer_path=/usr/lib/llvm-14/bin/llvm-symbolizer
export ASAN_OPTIONS="detect_leaks=1:$symbolizer"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:$symbolizer"

# The play of a run, by its number: a script and its options; and its seed.
play_of() {
    case $(($1 % 4)) in
    0) echo "level1_collect_place.txt --level 1" ;;
    1) echo "level1_caught.txt --level 1" ;;
    2) echo "level2_win.txt --level 2" ;;
    *) echo "level2_caught.txt --level 2" ;;
    esac
}
seed_of() { echo $((1 + ($1 * 7919) % 1000003)); }

# one_run <run> <pass>: plays run <run> on a fresh data folder; output, errors, exit code kept.
one_run() {
    local run="$1" pass="$2"
    local play
    play="$(play_of "$run")"
    local script="${play%% *}" options="${play#* }" dir="$work/$pass"
    local data="$dir/data-$run"
    mkdir -p "$data"
    set +e
    # shellcheck disable=SC2086 # the options are separate words
    "$tiptoe" --headless $options --seed "$(seed_of "$run")" --data-dir "$data" \
        --script "$scripts/$script" >"$dir/$run.out" 2>"$dir/$run.err"
    echo $? >"$dir/$run.rc"
    set -e
    rm -rf "$data"
}
export -f one_run play_of seed_of
export tiptoe scripts work

echo "soak: $runs bot runs, one at a time, at $(date -u +%H:%M:%S)"
start=$SECONDS
for ((run = 0; run < runs; run++)); do
    one_run "$run" serial
done
serial_time=$((SECONDS - start))
echo "soak: the same $runs runs, $jobs at once, at $(date -u +%H:%M:%S)"
start=$SECONDS
seq 0 $((runs - 1)) | xargs -P "$jobs" -I{} bash -c 'one_run {} parallel'
parallel_time=$((SECONDS - start))

failed=0 reports=0 leaks=0 differing=0 different_seeds=""
for ((run = 0; run < runs; run++)); do
    for pass in serial parallel; do
        rc="$(cat "$work/$pass/$run.rc")"
        err="$work/$pass/$run.err"
        [ "$rc" -ne 0 ] && failed=$((failed + 1)) && echo "  run $run ($pass) exited $rc"
        if grep -q "LeakSanitizer" "$err"; then
            leaks=$((leaks + 1))
            echo "  run $run ($pass) leaks: $err"
        fi
        if grep -q -E "ERROR: AddressSanitizer|runtime error:" "$err"; then
            reports=$((reports + 1))
            echo "  run $run ($pass) has a sanitizer report: $err"
        fi
    done
    if ! cmp -s "$work/serial/$run.out" "$work/parallel/$run.out"; then
        differing=$((differing + 1))
        different_seeds="$different_seeds $(seed_of "$run")"
        diff "$work/serial/$run.out" "$work/parallel/$run.out" | head -n 6 | sed 's/^/    /' || true
    fi
done
distinct_max=1
[ "$differing" -gt 0 ] && distinct_max=2
# A bot run that ends in the way its script expects says so; the outputs are not empty.
won="$(cat "$work"/serial/*.out | grep -c "game: level won" || true)"
caught="$(cat "$work"/serial/*.out | grep -c "game: level lost, caught" || true)"

# The long run: resident memory every twentieth of the game time; the first quarter warms up
# (the allocator's pools, the sanitizer's quarantine of freed blocks).
frames=$((seconds * 60))
every=$((seconds / 20))
[ "$every" -lt 1 ] && every=1
echo "soak: $seconds s of game time on level 2's survival patrol, at $(date -u +%H:%M:%S)"
start=$SECONDS
mkdir -p "$work/memory"
set +e
"$tiptoe" --headless --level 2 --survival --seed 5 --frames "$frames" --print-memory "$every" \
    --data-dir "$work/memory" >"$work/memory.out" 2>"$work/memory.err"
memory_rc=$?
set -e
memory_time=$((SECONDS - start))
samples="$(sed -n 's/^memory at t=\([0-9]*\) s: \([0-9]*\) KiB resident$/\1 \2/p' "$work/memory.out")"
count="$(grep -c . <<<"$samples" || true)"
first="$(head -n 1 <<<"$samples")"
warm="$(sed -n "$((count / 4 + 1))p" <<<"$samples")"
last="$(tail -n 1 <<<"$samples")"
growth=$((${last#* } - ${warm#* }))
grep -q "LeakSanitizer" "$work/memory.err" && leaks=$((leaks + 1))
grep -q -E "ERROR: AddressSanitizer|runtime error:" "$work/memory.err" && reports=$((reports + 1))

echo "soak summary:"
echo "  runs: $runs seeds, each twice (one at a time in ${serial_time} s, $jobs at once in ${parallel_time} s); $won won, $caught caught (of the first pass)"
echo "  distinct outputs per seed: at most $distinct_max; seeds whose two outputs differ: $differing${different_seeds:+ (seeds$different_seeds)}"
echo "  failed runs: $failed, sanitizer reports: $reports, leaks: $leaks"
echo "  memory over $seconds s of game time (${memory_time} s): ${first#* } KiB at t=${first% *} s, ${warm#* } KiB after the warm-up at t=${warm% *} s, ${last#* } KiB at t=${last% *} s: growth $growth KiB (bound $bound KiB), exit $memory_rc"
status=0
[ "$failed" -eq 0 ] && [ "$reports" -eq 0 ] && [ "$leaks" -eq 0 ] && [ "$differing" -eq 0 ] || status=1
[ "$won" -gt 0 ] && [ "$caught" -gt 0 ] || status=1
[ "$memory_rc" -eq 0 ] && [ "$count" -ge 4 ] && [ "$growth" -le "$bound" ] || status=1
if [ "$status" -eq 0 ]; then echo "soak ok"; else echo "soak FAILED (outputs in $work)"; trap - EXIT; fi
exit $status
