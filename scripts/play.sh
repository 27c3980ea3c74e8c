#!/usr/bin/env bash
# Builds Tiptoe and starts the game. Installs missing Debian packages first.
# Arguments are passed to the game (try --help).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target tiptoe
exec "$build/frontend/tiptoe" "$@"
