#!/usr/bin/env bash
# Scripted headless runs on the demo house: each must print the neighbour's state changes in
# the expected order. The demo-house chase scripts are timed on the survival episode's patrol (a
# seeded random walk between the waypoints), so they run with --survival; the door tutorial
# runs play the level normally.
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

# Normal play on level 2 with a fresh data folder: the first run walks in through the open
# entrance up to the shut bedroom door, meets the door tutorial (time stops until its Open button
# is tapped), stores state 2 and walks into the bedroom; a second run with the same folder gets
# the ordinary Open button and no tutorial.
tutorial_data="$(mktemp -d)"
door_run() {
    "$tiptoe" --headless --level 2 --seed 1 --data-dir "$tutorial_data" \
        --script "$scripts/level2_door_tutorial.txt" 2>&1
}
stuck="level lost|caught the player|gave up walking|no joystick|no active button"
inside="bot: eye at \((2\.[2-9]|[3-5]\.)[0-9]*, [0-9.]+, [0-9.]+\)"
out="$(door_run)"
if in_order "$out" "game: stored door tutorial state 0" "bot: at the bedroom door" \
    "game: time stopped" "hud: door tutorial shown" "game: stored door tutorial state 1" \
    "bot: tap DoorOpenButton" "game: time runs again" "hud: door tutorial closed" \
    "game: stored door tutorial state 2" "bot: into the bedroom" &&
    grep -q -E "$inside" <<<"$out" && ! grep -q -E "$stuck" <<<"$out"; then
    echo "ok - level 2's bedroom door teaches the open button once, and the player walks through"
else
    echo "not ok - level 2's bedroom door teaches the open button once, and the player walks through"
    grep -E "^t=[0-9.]+ (bot|hud|game):" <<<"$out" | tail -n 20
    fail=1
fi
out="$(door_run)"
if in_order "$out" "game: stored door tutorial state 2" "hud: open button shown" \
    "bot: tap DoorOpenButton" "hud: close button shown" &&
    grep -q -E "$inside" <<<"$out" &&
    ! grep -q -E "$stuck|door tutorial shown|time stopped|tutorial state [01]" <<<"$out"; then
    echo "ok - a second run with the same data never shows the door tutorial"
else
    echo "not ok - a second run with the same data never shows the door tutorial"
    grep -E "^t=[0-9.]+ (bot|hud|game):" <<<"$out" | tail -n 20
    fail=1
fi
rm -rf "$tutorial_data"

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
