#!/usr/bin/env bash
# The headless runner builds the test level (a fixture content folder), a content error exits
# non-zero with the loader's message, and the log's warnings and errors reach stderr unless
# --quiet. Usage: headless_runner_test.sh <tiptoe> <tests/frontend folder>
set -u
tiptoe="$1"
here="$2"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
fail=0
check() {  # name, condition
    if eval "$2"; then echo "ok - $1"; else echo "not ok - $1"; fail=1; fi
}

out="$("$tiptoe" --headless --level 1 --frames 120 --data-dir "$data" --seed 3 --content "$here/fixtures/test_level" 2>&1)"; rc=$?
check "runs the test level" '[ $rc -eq 0 ] && grep -q "level 1: TestLevel" <<<"$out" && grep -q "route: Kitchen Sofa Bed" <<<"$out"'

out="$("$tiptoe" --headless --frames 60 --data-dir "$data" 2>&1)"; rc=$?
check "a fresh start plays the house" '[ $rc -eq 0 ] && grep -q "level 1: Level1" <<<"$out"'
check "without a menu the normal episode is played" 'grep -q "level 1: Level1 (normal)" <<<"$out"'

out="$("$tiptoe" --headless --frames 10 --data-dir "$data" --survival 2>&1)"; rc=$?
check "--survival plays the survival episode" '[ $rc -eq 0 ] && grep -q "level 1: Level1 (survival)" <<<"$out"'

out="$("$tiptoe" --headless --level 2 --frames 60 --data-dir "$data" 2>&1)"; rc=$?
check "level 2 is the three-room house" '[ $rc -eq 0 ] && grep -q "level 2: Level2" <<<"$out"'

out="$("$tiptoe" --headless --level 3 --frames 10 --data-dir "$data" 2>&1)"; rc=$?
check "a level without a template fails" '[ $rc -ne 0 ] && grep -q "no level was built for level 3" <<<"$out"'

err="$("$tiptoe" --headless --level 3 --frames 10 --data-dir "$data" 2>&1 >/dev/null)"
check "the log's errors are echoed to stderr" \
    'grep -q "^error: LevelSpawner: no template for level 3" <<<"$err"'
err="$("$tiptoe" --headless --level 3 --frames 10 --data-dir "$data" --quiet 2>&1 >/dev/null)"
check "--quiet keeps the log off stderr, not the runner's own message" \
    '! grep -q "LevelSpawner" <<<"$err" && grep -q "no level was built for level 3" <<<"$err"'

out="$("$tiptoe" --headless --frames 10 --data-dir "$data" --scene scenes/Menu.json 2>&1)"; rc=$?
check "--scene starts in the named scene, with no level" \
    '[ $rc -eq 0 ] && grep -q "^scene scenes/Menu.json" <<<"$out" && ! grep -q "level 1:" <<<"$out"'
out="$("$tiptoe" --headless --frames 10 --data-dir "$data" --scene showcase/none.json 2>&1)"; rc=$?
check "--scene of a missing file fails with its name" \
    '[ $rc -ne 0 ] && grep -q "showcase/none.json" <<<"$out"'

out="$("$tiptoe" --headless --frames 10 --data-dir "$data" --content "$here/bad_content" 2>&1)"; rc=$?
check "a content error exits non-zero with the loader's message" \
    '[ $rc -ne 0 ] && grep -q "levels/broken.json" <<<"$out" && grep -q "LoopMovement" <<<"$out"'

# Bad input: each is one clear message and a non-zero exit, and nothing is written.
out="$("$tiptoe" --headless --level 4 --frames 2 --data-dir "$data" --screenshot "$data/shot.png" 2>&1)"; rc=$?
check "a level without a template fails the same way with --screenshot" \
    '[ $rc -ne 0 ] && grep -q "no level was built for level 4" <<<"$out" && [ ! -e "$data/shot.png" ]'

out="$("$tiptoe" --headless --level 2 --frames 2 --data-dir "$data" --screenshot /dev/full 2>&1)"; rc=$?
check "a screenshot that cannot be written fails" \
    '[ $rc -ne 0 ] && grep -q "cannot write /dev/full (No space left on device)" <<<"$out" && ! grep -q "^wrote" <<<"$out"'

out="$("$tiptoe" --headless --level 2 --data-dir "$data" --script "$data" 2>&1)"; rc=$?
check "a folder is not a script" '[ $rc -ne 0 ] && grep -q "a directory, not read as a script" <<<"$out"'

out="$(timeout 60 "$tiptoe" --headless --level 2 --data-dir "$data" --script /dev/zero 2>&1)"; rc=$?
check "a device is not a script" '[ $rc -ne 0 ] && [ $rc -ne 124 ] && grep -q "/dev/zero: a character device, not read as a script" <<<"$out"'

printf 'wait 1\n\x7fELF\x02\x1b[2J\x01\n' >"$data/binary.txt"
out="$("$tiptoe" --headless --level 2 --data-dir "$data" --script "$data/binary.txt" 2>&1)"; rc=$?
check "bytes of a binary script are quoted escaped" \
    '[ $rc -ne 0 ] && grep -qF "binary.txt: line 2: unknown command '"'"'\x7fELF\x02\x1b[2J\x01'"'"'" <<<"$out" && ! grep -q $'"'"'\x1b'"'"' <<<"$out"'

mkdir -p "$data/deep/scenes"
python3 -c 'import sys; n = 12000; sys.stdout.write("{\"objects\": [" + "{\"name\": \"N\", \"children\": [" * n + "{}" + "]}" * n + "]}")' \
    >"$data/deep/scenes/GamePlay.json"
out="$("$tiptoe" --headless --frames 2 --data-dir "$data" --content "$data/deep" 2>&1)"; rc=$?
check "objects nested 12000 deep are refused, not a crash" \
    '[ $rc -eq 1 ] && grep -q "scenes/GamePlay.json:1:.*nest deeper than 256 levels" <<<"$out"'

out="$("$tiptoe" --headless --frames lots 2>&1)"; rc=$?
check "a bad option is refused with usage" '[ $rc -eq 2 ] && grep -q "usage:" <<<"$out"'
exit $fail
