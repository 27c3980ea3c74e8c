#!/usr/bin/env bash
# Makes the README's pictures again: every caption that names a `scripts/play.sh ... --screenshot
# docs/NAME.png ...` command is run as written, with the built game and a fresh data folder each
# (so first-time lessons and tutorials show as a new player sees them).
# Usage: scripts/docs-pictures.sh [NAME ...]   (default: every such picture)
# Env: TIPTOE (default build/frontend/tiptoe).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
game="${TIPTOE:-$here/build/frontend/tiptoe}"
[ -x "$game" ] || { echo "no game at $game: build it or set TIPTOE" >&2; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
made=0
while IFS= read -r command; do
  picture=$(sed -nE 's/.*--screenshot (docs\/[^ ]+\.png).*/\1/p' <<<"$command")
  name=$(basename "$picture" .png)
  if [ "$#" -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then continue; fi
  rm -rf "$data/run" && mkdir -p "$data/run"
  read -r -a words <<<"${command#scripts/play.sh }"
  "$game" --quiet --data-dir "$data/run" "${words[@]}" >/dev/null
  echo "made $picture"
  made=$((made + 1))
done < <(grep -oE '`scripts/play.sh [^`]*--screenshot docs/[^`]*`' README.md | tr -d '`' | sort -u)
echo "$made pictures"
