#!/usr/bin/env bash
# Scripted headless runs: each must print the neighbour's and the game's state changes in the
# expected order. The demo-house (level 2) chase scripts are timed on the survival episode's
# patrol (a seeded random walk between the waypoints), so they run with --survival; the door
# tutorial runs, level 1's prank and the result and pause panels play the levels normally.
# Every run is recorded; a failing one's replay is kept in failed-runs/ of the folder the test
# runs in (TIPTOE_KEEP_DIR elsewhere), to be played again with tiptoe --replay.
# Usage: scripted_runs_test.sh <tiptoe> <content/scripts folder>
set -u
tiptoe="$1"
scripts="$2"
data="$(mktemp -d)"
replays="$(mktemp -d)"
trap 'rm -rf "$data" "$replays"' EXIT
fail=0
kept="${TIPTOE_KEEP_DIR:-$PWD/failed-runs}"
kept_count=0

# play <options>...: the program, recording the run.
play() {
    "$tiptoe" "$@" --record "$replays/last.replay"
}
# keep_replay: keeps the replay of the run just checked, which failed, and says where.
keep_replay() {
    kept_count=$((kept_count + 1))
    mkdir -p "$kept"
    local file="$kept/scripted-run-$kept_count.replay"
    cp "$replays/last.replay" "$file" 2>/dev/null && echo "   its replay: $file"
}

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

# verdict <name> <output> <exit code> <failure lines regex> <pattern>...: ok when the run exited 0,
# printed the patterns in order and none of the failure lines.
verdict() {
    local name="$1" out="$2" rc="$3" fails="$4"
    shift 4
    if [ "$rc" -eq 0 ] && in_order "$out" "$@" && ! grep -q -E "$fails" <<<"$out"; then
        echo "ok - $name"
    else
        echo "not ok - $name (exit $rc)"
        keep_replay
        tail -n 5 <<<"$out"
        fail=1
    fi
}

# The design events level 1 sends as its lessons are played through to the win, in order.
level1_events="Level1:Tutorial:MoveForward:Start
Level1:Tutorial:MoveForward:End
Level1:Tutorial:SwipeOnScreen:Start
Level1:Tutorial:SwipeOnScreen:End
Level1:Tutorial:Collection:Start
Level1:Tool1:Collected
Level1:Tutorial:Collection:End
Level1:Tutorial:Placing:Start
Level1:Tutorial:Placing:End
Level1:Tool1:Placed
Level1:Tool1:Found"

# events_verdict <name> <data folder> <expected>: ok when the analytics file of the run in that
# data folder lists exactly the expected design events, one a line, in order.
events_verdict() {
    local events
    events="$(sed -n 's/^{"event":"\([^"]*\)".*/\1/p' "$2/analytics.jsonl" 2>/dev/null)"
    if [ "$events" = "$3" ]; then
        echo "ok - $1"
    else
        echo "not ok - $1"
        keep_replay
        echo "$events"
        fail=1
    fi
}

# run <name> <play options> <script> <pattern>...: the lines must show in order and none of the
# failure lines; `also_fail` (an extended regex) adds failure lines for one run.
run() {
    local name="$1" play="$2" script="$3"
    shift 3
    local out rc fails="level lost|caught the player|gave up walking|no joystick|no active button"
    [ -n "${also_fail:-}" ] && fails="$fails|$also_fail"
    # shellcheck disable=SC2086 # the play options are separate words
    out="$(play --headless $play --seed 1 --data-dir "$data" --script "$scripts/$script" 2>&1)"
    rc=$?
    grep -E "^t=[0-9.]+ (neighbour|player|game|hud: level complete|bot: walk ended)" <<<"$out"
    verdict "$name" "$out" $rc "$fails" "$@"
}

run "chased, then escapes" "--level 2 --survival" chase_escape.txt \
    "neighbour: sees the player" "neighbour: alert, chasing" \
    "neighbour: gave up the chase, player escaped"
run "hides from the chase" "--level 2 --survival" hide_from_chase.txt \
    "neighbour: sees the player" "neighbour: alert, chasing" \
    "neighbour: gave up the chase, player escaped" "bot: tap HideButton" "player: hidden" \
    "player: out of hiding" "bot: walk to (0.0, -8.4)"
# Level 1's prank, unseen: each lesson holds the player still, which ends the walk into it,
# and Use takes the gift and leaves it on his table; the gift calls him off his route to it,
# he stands on his mark, opens it under the end camera and screams, and the gift wins.
also_fail="sees the player" run "level 1: the gift taken and left on his table, unseen" \
    "--level 1" level1_collect_place.txt \
    "bot: walk ended at .*, the player is held still" "bot: tap InteractButton" \
    "player: collected GiftBox" "bot: walk ended at .*, the player is held still" \
    "bot: tap InteractButton" "player: placed PlacedGift" \
    "neighbour: called off his route to .*PlacedGift/CallHim" "bot: out in the garden" \
    "neighbour: reached .*PlacedGift/CallHim, on his mark .* reaction PickGiftBox" \
    "game: end camera on" "neighbour: event EnableGiftBox → GiftLifted shown$" \
    "game: Level1/Props/PlacedGift/Gift hidden" \
    "neighbour: event EnableGiftBox2 → GiftLifted hidden, GiftToOpen shown$" \
    "neighbour: event OpenGiftBoxCap → OpenLid shown, Lid hidden$" \
    "neighbour: event StartSloMo → time scale 0.30$" "game: slow motion" \
    "neighbour: event EnableGlove → Glove shown$" \
    "neighbour: yells at the prank (.*PlacedGift/CallHim/Scream)" \
    "neighbour: event EndSloMo → time scale 1.00$" "game: normal speed" \
    "neighbour: event HideAll → GiftToOpen hidden, OpenLid hidden, Glove hidden$" \
    "game: level won"

# Caught instead: on level 1 standing in the hall as he leaves his bedroom, on level 2 waiting
# in the living room with the rats as he comes out of his kitchen; the level is lost, not won.
caught_run() {  # name, level, script
    local out rc
    rm -rf "$data"/*
    out="$(play --headless --level "$2" --seed 1 --data-dir "$data" --script "$scripts/$3" 2>&1)"
    rc=$?
    grep -E "^t=[0-9.]+ (neighbour|player|game):" <<<"$out"
    if [ $rc -eq 0 ] && in_order "$out" "neighbour: sees the player" "neighbour: alert, chasing" \
        "neighbour: caught the player" "game: level lost, caught" &&
        ! grep -q -E "level won|placed |called off his route" <<<"$out"; then
        echo "ok - $1"
    else
        echo "not ok - $1 (exit $rc)"
        keep_replay
        tail -n 5 <<<"$out"
        fail=1
    fi
}
caught_run "level 1: seen in the hall and caught" 1 level1_caught.txt
caught_run "level 2: seen with the rats in the living room and caught" 2 level2_caught.txt

# Normal play on level 2 with a fresh data folder: the first run walks in through the open
# entrance up to the shut bedroom door, meets the door tutorial (time stops until its Open button
# is tapped), stores state 2 and walks into the bedroom; a second run with the same folder gets
# the ordinary Open button and no tutorial.
tutorial_data="$(mktemp -d)"
door_run() {
    play --headless --level 2 --seed 1 --data-dir "$tutorial_data" \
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
    keep_replay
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
    keep_replay
    grep -E "^t=[0-9.]+ (bot|hud|game):" <<<"$out" | tail -n 20
    fail=1
fi
rm -rf "$tutorial_data"

# Level 2's whole prank in normal play with a fresh data folder, unseen: the rats taken in the
# garden, the door tutorial at the bedroom door (time stops until Open is tapped), the rats left
# by his bed, out again. The rats run to both sides of his bed and stop there; from his sofa he
# goes to bed and lies down asleep; his hand among the rats holds him asleep on his bed's spot a
# moment, then wakes him: he walks to his mark by the bed, hops at them and screams under the
# end camera, and the level is won.
# The level-complete panel stores locking index 2 (level 2 won at index 1) and current level 3,
# and Next types level 3's description and loads the gameplay scene for level 3, which the game
# does not ship: the spawner sends the player to the menu. A second run on the same folder plays
# the same way without the tutorial (winning level 2 again at locking index 2 raises it to 3),
# and a run without --level starts the stored level 3, which goes to the menu at once. The bot
# prints the stored door tutorial state at the start and as it changes, not at each scene load.
win_data="$(mktemp -d)"
win_run() {
    play --headless --level 2 --seed 1 --data-dir "$win_data" \
        --script "$scripts/level2_win.txt" 2>&1
}
unseen="$stuck|sees the player|alert, chasing|level 3: Level"
typed="hud: typed the next level's description \"Neighbor is sleeping in other bed room\."
out="$(win_run)"
grep -E "^t=[0-9.]+ (neighbour|player|game|hud: level complete)" <<<"$out"
if in_order "$out" "game: stored door tutorial state 0" "bot: tap InteractButton" \
    "player: collected RatBox" "bot: at the bedroom door" "game: time stopped" \
    "hud: door tutorial shown" "game: stored door tutorial state 1" "bot: tap DoorOpenButton" \
    "game: time runs again" "game: stored door tutorial state 2" "bot: tap InteractButton" \
    "player: placed PlacedRats" "game: Rat0 runs from" "game: Rat1 runs from" \
    "bot: out in the garden" "neighbour: heading to waypoint 3 (Bed)" \
    "neighbour: event ChangeTextureToSleep → skin materials/skin_asleep.json$" \
    "neighbour: reached .*WakeHim/Stir, on his mark .* reaction Sleeping" \
    "neighbour: called off his route to Level2/Props/PlacedRats/WakeHim/CallHim" \
    "neighbour: skin materials/skin.json$" \
    "neighbour: reached .*WakeHim/CallHim, on his mark .* reaction RatReaction" \
    "game: end camera on (Level2/Props/PlacedRats/EndCamera)" \
    "neighbour: yells at the prank (Level2/Props/PlacedRats/WakeHim/CallHim/Scream)" \
    "hud: level complete panel shown" "game: stored level locking index 2, current level 3" \
    "game: level won" "bot: tap Next" "$typed" \
    "error: LevelSpawner: no template for level 3, back to the menu" \
    "game: scene GamePlay level 3 (replay request 0, stored level 3)" "game: scene Menu" &&
    [ "$(grep -c -E "game: Rat[0-3] stops at" <<<"$out")" -eq 4 ] &&
    [ "$(grep -c "stored door tutorial state" <<<"$out")" -eq 3 ] &&
    ! grep -q -E "$unseen" <<<"$out"; then
    echo "ok - level 2 won unseen, its progress stored, and Next to level 3 goes to the menu"
else
    echo "not ok - level 2 won unseen, its progress stored, and Next to level 3 goes to the menu"
    keep_replay
    grep -E "^t=[0-9.]+ (bot|hud|game|neighbour|player):|LevelSpawner" <<<"$out" | tail -n 30
    fail=1
fi
out="$(win_run)"
if in_order "$out" "game: stored door tutorial state 2" "player: collected RatBox" \
    "hud: open button shown" "bot: tap DoorOpenButton" "player: placed PlacedRats" \
    "hud: level complete panel shown" "game: stored level locking index 3, current level 3" \
    "game: level won" &&
    ! grep -q -E "$unseen|door tutorial shown|time stopped|tutorial state [01]" <<<"$out"; then
    echo "ok - level 2 again on the same data: the same win without the door tutorial"
else
    echo "not ok - level 2 again on the same data: the same win without the door tutorial"
    keep_replay
    grep -E "^t=[0-9.]+ (bot|hud|game|neighbour|player):" <<<"$out" | tail -n 30
    fail=1
fi
wait_script="$(mktemp)"
echo "wait 0.5" >"$wait_script"
out="$(play --headless --seed 1 --data-dir "$win_data" --script "$wait_script" 2>&1)"
if [ $? -eq 0 ] &&
    in_order "$out" "level 3: stored, but the game has no such level: back to the menu" \
        "game: scene Menu"; then
    echo "ok - a game started on the stored level 3 goes to the menu"
else
    echo "not ok - a game started on the stored level 3 goes to the menu"
    keep_replay
    tail -n 5 <<<"$out"
    fail=1
fi
rm -rf "$win_data" "$wait_script"

# Normal play on level 1, with the panels: the same checks, on the normal episode.
run_level1() {  # name, script, forbidden pattern, patterns...
    local name="$1" script="$2" forbidden="$3"
    shift 3
    local out rc
    rm -rf "$data"/*
    out="$(play --headless --level 1 --seed 1 --data-dir "$data" --script "$scripts/$script" 2>&1)"
    rc=$?
    grep -E "^t=[0-9.]+ (neighbour|player|game|bot):" <<<"$out"
    verdict "$name" "$out" $rc "$forbidden" "$@"
    last="$out"
}

# Caught, the level-failed panel after its delay, Retry: the same level again, built from the
# stored level with no replay request, and played on by the same bot: caught again, Home.
run_level1 "caught, then Retry plays level 1 again, Home goes to the menu" level1_caught_retry.txt \
    "no active button|gave up walking|no joystick|replay request [1-9]" \
    "neighbour: caught the player" "game: level lost, caught" "bot: tap Retry" \
    "game: scene GamePlay level 1 (replay request 0, stored level 1)" \
    "bot: the same level again" "bot: tap SkipButton" "bot: walk to (0.0, -6.5)" \
    "neighbour: caught the player" "game: level lost, caught" "bot: tap Home" "game: scene Menu"

# The gift prank won: the level-complete panel's Retry replays level 1 through a replay request
# although level 2 is stored; the menu's Play afterwards starts level 2, no request left over.
run_level1 "won, Retry replays the level once, then the stored next level" level1_win.txt \
    "no active button|gave up walking|caught the player" \
    "player: collected GiftBox" "player: placed PlacedGift" "game: level won" "bot: tap Retry" \
    "game: scene GamePlay level 1 (replay request 1, stored level 2)" "bot: tap Home" \
    "game: scene Menu" "bot: tap Play" \
    "menu: EasyEpisode shown, levels 1 won, 2 next, 3 locked" "bot: tap Go" \
    "game: scene GamePlay level 2 (replay request 0, stored level 2)"

# The pause panel: time stops, the four reminders of a player who left are set, and the
# player's eye and the neighbour stand still over a wait; after Resume, which cancels the
# reminders, he walks on. Escape pauses and resumes too, and Home from the panel reaches the
# menu although the game was paused.
run_level1 "the pause panel holds the game, Escape too, Home reaches the menu" level1_pause.txt \
    "no active button|gave up walking|caught the player" \
    "bot: tap PauseButton" "game: time stopped" \
    "game: reminder [0-9]* scheduled in 86400 s: \"Tiptoe\": \"Come Back! Its time" \
    "scheduled in 172800 s" "scheduled in 259200 s" "scheduled in 604800 s" \
    "bot: eye at" "bot: neighbour at" \
    "bot: tap Resume" "game: time runs again" "game: reminders cancelled (4 pending)" \
    "bot: key Escape" "game: time stopped" \
    "bot: key Escape" "game: time runs again" "bot: tap PauseButton" "game: time stopped" \
    "bot: tap Home" "game: time runs again" "game: scene Menu"
# The poses: the two taken while paused are the same, the one after Resume has him elsewhere.
paused="$(sed -n '/bot: tap PauseButton/,/bot: tap Resume/p' <<<"$last" | grep -E "bot: (eye|neighbour) at" | sed 's/^t=[0-9.]* //')"
after="$(sed -n '/bot: tap Resume/,/bot: key Escape/p' <<<"$last" | grep -E "bot: neighbour at" | sed 's/^t=[0-9.]* //')"
if [ "$(wc -l <<<"$paused")" -eq 4 ] && [ "$(sort -u <<<"$paused" | wc -l)" -eq 2 ] &&
    [ -n "$after" ] && ! grep -qxF "$after" <<<"$paused"; then
    echo "ok - nothing moves while paused, he walks on after Resume"
else
    echo "not ok - nothing moves while paused, he walks on after Resume"
    keep_replay
    echo "$paused"
    echo "after: $after"
    fail=1
fi

# From the splash, through the menu as a player taps and swipes it (--splash), on a fresh data
# folder: the easy episode's buttons by the locking index, the locked level 2 doing nothing, the
# storyboard the first time level 1 is chosen (paged by swipes and an indicator, closed on its
# last page), then level 1's description typed with its sound over the loading bar, and the level
# plays. The second start with the same folder goes straight to the description.
menu_data="$(mktemp -d)"
menu_run() {  # name, script, forbidden pattern, patterns...
    local name="$1" script="$2" forbidden="$3"
    shift 3
    local out rc
    out="$(play --headless --splash --seed 1 --data-dir "$menu_data" \
        --script "$scripts/$script" 2>&1)"
    rc=$?
    grep -E "^t=[0-9.]+ (menu|game: scene|bot)" <<<"$out"
    verdict "$name" "$out" $rc "$forbidden" "$@"
    last="$out"
}
menu_run "from the splash: the storyboard first, then the typed description and level 1" \
    menu_first_start.txt "no active button|level lost|caught the player|survival episode" \
    "game: scene Menu" "bot: tap Play" "menu: level selection shown" "bot: tap Easy" \
    "menu: EasyEpisode shown, levels 1 next, 2 locked, 3 locked" \
    "bot: tap Level2" "bot: tap Level1" "menu: storyboard shown" "menu: story page 1 of 4" \
    "bot: swipe Viewport (-400, 0)" "menu: story page 2 of 4" \
    "bot: swipe Viewport (-400, 0)" "menu: story page 3 of 4" \
    "bot: swipe Viewport (400, 0)" "menu: story page 2 of 4" \
    "bot: tap 4" "menu: story page 4 of 4 in view, its last-page button shown" \
    "bot: tap StoryDone" "menu: storyboard closed" "bot: tap Level1" \
    "menu: loading bar at" "menu: typing the description of level 1" "menu: typing sound on" \
    "menu: typing sound off" "menu: description typed, 114 characters in 9.58 s" \
    "game: scene GamePlay level 1 (replay request 0, stored level 1)" "game: normal episode" \
    "bot: tap SkipButton" "neighbour: heading to waypoint 0"
# The locked button did nothing: nothing came between its tap and level 1's.
if sed -n '/bot: tap Level2/,/bot: tap Level1/p' <<<"$last" | grep -q "menu:"; then
    echo "not ok - a locked level's button does nothing"
    keep_replay
    fail=1
else
    echo "ok - a locked level's button does nothing"
fi
menu_run "a second start skips the storyboard" menu_second_start.txt \
    "no active button|level lost|caught the player|storyboard shown" \
    "game: scene Menu" "bot: tap Level1" "menu: typing the description of level 1" \
    "menu: description typed, 114 characters" "game: scene GamePlay level 1" \
    "bot: tap SkipButton" "neighbour: heading to waypoint 0"
# With level 5 unlocked (written to the store as a won level 4 leaves it), the hard episode
# starts survival mode on the stored level at once.
python3 - "$menu_data/progress.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executemany("INSERT OR REPLACE INTO entries VALUES (?, 1, ?)", [("LevelLocked", 5), ("Level", 2)])
db.commit()
PY
menu_run "the hard episode starts survival mode" menu_hard_episode.txt \
    "no active button|typing the description" \
    "game: scene Menu" "bot: tap Hard" "menu: survival episode chosen" \
    "game: scene GamePlay level 2 (replay request 0, stored level 2)" "game: survival episode"
rm -rf "$menu_data"

# From the splash to the menu again, as a first-time player plays it, through the joystick, look
# drags, swipes and taps: the storyboard paged to its end, level 1's description typed over the
# loading bar, then level 1's lessons in order (walk only with look frozen, the walk prompt; the
# end zone holding him still with only sideways look and the swipe prompt; the gift by the front
# door coming into view; its collection lesson, then the placing lesson), each with its design
# event and hint; the gift wins, Next plays level 2, whose pause panel's Home returns to the
# menu, which shows level 2 as the next level. The analytics file lists the design events in the
# order they were sent.
full_data="$(mktemp -d)"
printf '{}' >"$full_data/settings.json"
out="$(play --headless --splash --seed 1 --data-dir "$full_data" \
    --settings "$full_data/settings.json" --script "$scripts/full_first_start.txt" 2>&1)"
rc=$?
grep -E "^t=[0-9.]+ (menu|game: scene|bot: (tap|swipe|look|walk ended)|event|tutorial|hint|hud: (level|typed))" <<<"$out"
verdict "from the splash: the storyboard, level 1's lessons in order, won, level 2, Home" "$out" \
    $rc "no active button|gave up walking|level lost|caught the player|sees the player" \
    "menu: storyboard shown" "bot: swipe Viewport" "menu: story page 4 of 4" "bot: tap StoryDone" \
    "bot: tap Level1" "menu: loading bar at" "menu: typing the description of level 1" \
    "menu: description typed" "event: Level1:Tutorial:MoveForward:Start" \
    "game: scene GamePlay level 1" "tutorial: walk prompt shown" \
    "tutorial: walk 4, look 0 and 0" "event: Level1:Tutorial:MoveForward:End" \
    "event: Level1:Tutorial:SwipeOnScreen:Start" "bot: walk ended at .*, the player is held still" \
    "bot: look" "tutorial: walk prompt gone" "tutorial: swipe prompt shown" \
    "hint: Swipe across the screen" "tutorial: walk 0, look 500 and 0" \
    "event: Level1:Tutorial:SwipeOnScreen:End" "event: Level1:Tutorial:Collection:Start" \
    "tutorial: swipe prompt gone" "hint: There is his present" "tutorial: walk 0, look 0 and 0" \
    "bot: tap InteractButton" "event: Level1:Tool1:Collected" \
    "event: Level1:Tutorial:Collection:End" "tutorial: walk 3, look 500 and 1" \
    "event: Level1:Tutorial:Placing:Start" "tutorial: walk 0, look 0 and 0" \
    "bot: tap InteractButton" "event: Level1:Tutorial:Placing:End" \
    "tutorial: walk 3, look 500 and 1" "event: Level1:Tool1:Placed" "game: level won" \
    "bot: tap Next" "hud: typed the next level's description" "game: scene GamePlay level 2" \
    "bot: tap PauseButton" "bot: tap Home" "game: scene Menu" "bot: tap Easy" \
    "menu: EasyEpisode shown, levels 1 won, 2 next, 3 locked"
events_verdict "the analytics file of that run lists its design events in order" "$full_data" "Splash
MainMenu
MainMenu:PLayButton
MainMenu:Episode 1
$level1_events
MainMenu
MainMenu:PLayButton
MainMenu:Episode 1"
rm -rf "$full_data"

# With --print-sounds every sound started is printed with its clip: walking plays the steps,
# his walking his own footsteps, being seen the sting, his closing in the chase music, hiding
# its rustle and the heartbeat, and no source is asked to play without a clip.
out="$(play --headless --level 2 --seed 1 --data-dir "$data" --survival --print-sounds \
    --script "$scripts/hide_from_chase.txt" 2>&1)"
if in_order "$out" "sound: sounds/ambience_night.wav (loop)" "sound: sounds/walk_loop.wav (loop)" \
    "sound: sounds/neighbour_step.wav" "neighbour: sees the player" \
    "sound: sounds/detect_sting.wav" "sound: sounds/chase.wav" \
    "player: hidden" "sound: sounds/hide.wav" "sound: sounds/heartbeat.wav (loop)" &&
    ! grep -q "play ignored" <<<"$out"; then
    echo "ok - walking, his steps, being seen and hiding play their clips"
else
    echo "not ok - walking, his steps, being seen and hiding play their clips"
    keep_replay
    grep -E "sound:|sees the player|play ignored" <<<"$out" | head -n 20
    fail=1
fi
# The settings panel from the pause panel: a tap halfway along the master volume slider and
# one on invert look are saved to the settings file at once; the menu's panel saves subtitles.
settings="$data/config/settings.json"
out="$(play --headless --level 1 --seed 1 --data-dir "$data" --settings "$settings" \
    --script "$scripts/level1_settings.txt" 2>&1)"
if in_order "$out" "bot: tap PauseButton" "bot: tap SettingsButton" "bot: tap MasterVolume" \
    "bot: tap InvertLook" "bot: tap SettingsBack" "bot: tap Resume" "game: time runs again" \
    "game: scene Menu" "bot: tap SettingsButton" "bot: tap Subtitles" &&
    ! grep -q -E "no active button|warning" <<<"$out" &&
    grep -q '"masterVolume": 0.5,' "$settings" && grep -q '"invertLook": true,' "$settings" &&
    grep -q '"subtitles": true' "$settings"; then
    echo "ok - pause and menu settings: the volume, invert look and subtitles are saved"
else
    echo "not ok - pause and menu settings: the volume, invert look and subtitles are saved"
    keep_replay
    tail -n 5 <<<"$out"
    cat "$settings" 2>/dev/null
    fail=1
fi
# The design events of level 1's prank, unseen, in the analytics file of the data folder, in the
# order they were sent; with analytics turned off in the settings, no file at all.
analytics_run() {  # <data folder> <settings text>
    printf '%s' "$2" >"$1/settings.json"
    play --headless --level 1 --seed 1 --data-dir "$1" --settings "$1/settings.json" \
        --script "$scripts/level1_collect_place.txt" >/dev/null 2>&1
}
on_data="$(mktemp -d)" off_data="$(mktemp -d)"
trap 'rm -rf "$data" "$replays" "$tutorial_data" "$on_data" "$off_data"' EXIT
analytics_run "$on_data" '{}'
events_verdict "the analytics file lists level 1's design events in order" "$on_data" "$level1_events"
analytics_run "$off_data" '{ "analytics": false }'
if [ -f "$off_data/progress.db" ] && [ ! -e "$off_data/analytics.jsonl" ]; then
    echo "ok - no analytics file with analytics turned off"
else
    echo "not ok - no analytics file with analytics turned off"
    keep_replay
    ls "$off_data"
    fail=1
fi
exit $fail
