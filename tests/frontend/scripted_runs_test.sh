#!/usr/bin/env bash
# Scripted headless runs on the demo house: each must print the neighbour's state changes in
# the expected order. The demo-house scripts are timed on the survival episode's patrol (a
# seeded random walk between the waypoints), so they run with --survival.
# Usage: scripted_runs_test.sh <tiptoe> <content/scripts folder>
set -u
tiptoe="$1"
scripts="$2"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
fail=0

# in_order <output> <pattern>...: every pattern matches a line, each after the previous one.
in_order() {
    local out="$1"
    shift
    local line=0 found
    for pattern in "$@"; do
        found="$(tail -n +$((line + 1)) <<<"$out" | grep -n -m1 -- "$pattern" | cut -d: -f1)"
        if [ -z "$found" ]; then
            echo "   missing, in order: $pattern"
            return 1
        fi
        line=$((line + found))
    done
}

run() {  # name, script, patterns...
    local name="$1" script="$2"
    shift 2
    local out rc
    out="$("$tiptoe" --headless --level 2 --seed 1 --data-dir "$data" --survival --script "$scripts/$script" 2>&1)"
    rc=$?
    grep -E "^t=[0-9.]+ (neighbour|player|game):" <<<"$out"
    if [ $rc -eq 0 ] && in_order "$out" "$@" && ! grep -q -E "level lost|caught the player|gave up walking|no joystick" <<<"$out"; then
        echo "ok - $name"
    else
        echo "not ok - $name (exit $rc)"
        tail -n 5 <<<"$out"
        fail=1
    fi
}

run "chased, then escapes" chase_escape.txt \
    "neighbour: sees the player" "neighbour: alert, chasing" \
    "neighbour: gave up the chase, player escaped"
run "hides from the chase" hide_from_chase.txt \
    "neighbour: sees the player" "neighbour: alert, chasing" \
    "neighbour: gave up the chase, player escaped" "bot: tap HideButton" "player: hidden" \
    "player: out of hiding" "bot: walk to (0.0, -8.4)"

# With --print-sounds every sound started is printed with its clip: walking plays the steps,
# his walking his own footsteps, being seen the sting, his closing in the chase music, hiding
# its rustle and the heartbeat, and no source is asked to play without a clip.
out="$("$tiptoe" --headless --level 2 --seed 1 --data-dir "$data" --survival --print-sounds \
    --script "$scripts/hide_from_chase.txt" 2>&1)"
if in_order "$out" "sound: sounds/ambience_night.wav (loop)" "sound: sounds/walk_loop.wav (loop)" \
    "sound: sounds/neighbour_step.wav" "neighbour: sees the player" \
    "sound: sounds/detect_sting.wav" "sound: sounds/chase.wav" \
    "player: hidden" "sound: sounds/hide.wav" "sound: sounds/heartbeat.wav (loop)" &&
    ! grep -q "play ignored" <<<"$out"; then
    echo "ok - walking, his steps, being seen and hiding play their clips"
else
    echo "not ok - walking, his steps, being seen and hiding play their clips"
    grep -E "sound:|sees the player|play ignored" <<<"$out" | head -n 20
    fail=1
fi
exit $fail
