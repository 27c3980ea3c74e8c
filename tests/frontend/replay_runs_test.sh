#!/usr/bin/env bash
# Replays of bot runs: each run is recorded (--record) as the bot plays it, then played again
# headless (--replay) on a fresh data folder; and damaged replays handed to the program.
# A failing run's replay is kept in failed-runs/ of the folder the test runs in
# (TIPTOE_KEEP_DIR elsewhere).
# Usage: replay_runs_test.sh <tiptoe> <content/scripts folder>
set -u
tiptoe="$1"
scripts="$2"
data="$(mktemp -d)"
replays="$(mktemp -d)"
trap 'rm -rf "$data" "$replays"' EXIT
fail=0
kept="${TIPTOE_KEEP_DIR:-$PWD/failed-runs}"

play() {
    "$tiptoe" "$@" --record "$replays/last.replay"
}
keep_replay() {  # <script>: keeps the replay of its run, which failed, and says where
    mkdir -p "$kept"
    cp "$replays/last.replay" "$kept/replayed-$1.replay" 2>/dev/null &&
        echo "   its replay: $kept/replayed-$1.replay"
}

# Replays: a caught and a won run of each shipped level, and starts from the splash through the
# menu's background load (one on through level 1's lessons, its look drags and swipes), recorded as the bot plays them and played again headless on a fresh
# data folder, print the same timeline (every line but the bot's own) and leave the same store.
store_values() {  # <data folder>: every stored key and value, in key order
    python3 - "$1/progress.db" <<'PY'
import sqlite3, sys
for row in sqlite3.connect(sys.argv[1]).execute("SELECT * FROM entries ORDER BY 1"):
    print(*row)
PY
}
replay_check() {  # name, play options, script, a line the timeline must hold
    local name="$1" options="$2" script="$3" must="$4"
    local rec_data rep_data recorded replayed rc
    rec_data="$(mktemp -d)" rep_data="$(mktemp -d)"
    # shellcheck disable=SC2086 # the play options are separate words
    recorded="$(play --headless $options --seed 1 --data-dir "$rec_data" \
        --script "$scripts/$script" 2>&1 | grep -v -E "^t=[0-9.]+ bot: ")"
    replayed="$("$tiptoe" --headless --replay "$replays/last.replay" --data-dir "$rep_data" 2>&1)"
    rc=$?
    if [ $rc -eq 0 ] && [ "$recorded" = "$replayed" ] && grep -q -- "$must" <<<"$replayed" &&
        [ "$(store_values "$rec_data")" = "$(store_values "$rep_data")" ]; then
        echo "ok - replayed: $name"
    else
        echo "not ok - replayed: $name (exit $rc)"
        keep_replay "$script"
        diff <(echo "$recorded") <(echo "$replayed") | head -n 10
        diff <(store_values "$rec_data") <(store_values "$rep_data") | head -n 10
        fail=1
    fi
    cp "$replays/last.replay" "$replays/$script.replay"
    rm -rf "$rec_data" "$rep_data"
}
replay_check "level 1 caught in the hall" "--level 1" level1_caught.txt "game: level lost, caught"
replay_check "level 1 won with the gift" "--level 1" level1_collect_place.txt "game: level won"
replay_check "level 2 caught with the rats" "--level 2" level2_caught.txt "game: level lost, caught"
replay_check "level 2 won with the rats, then Next" "--level 2" level2_win.txt "game: level won"
replay_check "from the splash through the menu into level 1" "--splash" menu_first_start.txt \
    "game: scene GamePlay level 1"
replay_check "from the splash through level 1's lessons, won, into level 2" "--splash" \
    full_first_start.txt "tutorial: swipe prompt shown"
# A script's react holds the neighbour directly, not through input: the replay stages it again
# at its frame, so he washes his hair in the replay too.
replay_check "level 1 with the neighbour held for his reactions" "--level 1" shot_reaction.txt \
    "neighbour: event ShowShampoo"

# A file of the format's first version (before react lines) still plays, the same way.
old_file="$replays/old.replay"
sed 's/^tiptoe-replay 2$/tiptoe-replay 1/' "$replays/level1_caught.txt.replay" >"$old_file"
if [ "$("$tiptoe" --headless --replay "$old_file" --data-dir "$(mktemp -d -p "$data")" 2>&1)" = \
    "$("$tiptoe" --headless --replay "$replays/level1_caught.txt.replay" \
        --data-dir "$(mktemp -d -p "$data")" 2>&1)" ]; then
    echo "ok - a replay of the first version plays as it did"
else
    echo "not ok - a replay of the first version plays as it did"
    fail=1
fi

# Damaged replays handed to the program: refused before the run, naming the file and the line.
good="$replays/level1_caught.txt.replay"
bad="$replays/bad.replay"
refused() {  # name, expected exit code, message pattern
    local out rc
    out="$("$tiptoe" --headless --replay "$bad" --data-dir "$data" 2>&1)"
    rc=$?
    if [ $rc -eq "$2" ] && grep -q -E -- "$3" <<<"$out" && ! grep -q "^ran " <<<"$out"; then
        echo "ok - a replay $1 is refused"
    else
        echo "not ok - a replay $1 is refused (exit $rc)"
        tail -n 3 <<<"$out"
        fail=1
    fi
}
sed 's/^level .*/level 7/' "$good" >"$bad"
refused "of a level the game does not ship" 1 "^$bad: line 3: no level was built for level 7$"
head -c "$(($(stat -c %s "$good") / 2))" "$good" >"$bad"
refused "cut short" 2 "^tiptoe: $bad: line [0-9]+: .*(cut short|without its end line)"
sed 's/^tiptoe-replay 2$/tiptoe-replay 9/' "$good" >"$bad"
refused "of another version" 2 "^tiptoe: $bad: line 1: replay version \"9\" is not one"
sed 's/^idle [0-9]*$/idle 99999999999999999999/' "$good" >"$bad"
refused "with an absurd count" 2 "^tiptoe: $bad: line [0-9]+: idle takes a count of frames"
sed 's/^react LookInMirror$/react Moonwalk/' "$replays/shot_reaction.txt.replay" >"$bad"
refused "staging a reaction he does not have" 2 \
    "^tiptoe: $bad: line [0-9]+: react takes the name of one of the neighbour's animation states, not \"Moonwalk\"$"
exit $fail
