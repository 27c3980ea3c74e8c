#!/usr/bin/env bash
# Long runs of the store's crash tests: SIGKILLed writers (SQLite's full check and one whole
# state after every reopen) and power cuts at random points of sessions. The suite runs a few
# dozen rounds of each; this runs many.
# Usage: scripts/store-crash.sh [build-dir] [kill-rounds] [power-cut-rounds]
# TIPTOE_STORE_SEED picks another seed (a positive integer).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
kills="${2:-1000}"
cuts="${3:-5000}"
cmake --build "$build" --target test_engine_store
echo "== $kills kill rounds"
start=$SECONDS
TIPTOE_KILL_ROUNDS="$kills" "$build/test_engine_store" --gtest_filter='KeyValueStore.HoldsOneWholeStateAfterEveryKill'
echo "kill rounds took $((SECONDS - start))s"
echo "== $cuts power-cut rounds"
start=$SECONDS
TIPTOE_POWER_CUT_ROUNDS="$cuts" "$build/test_engine_store" --gtest_filter='KeyValueStore.KeepsEveryReportedCommitThroughAPowerCut'
echo "power-cut rounds took $((SECONDS - start))s"
