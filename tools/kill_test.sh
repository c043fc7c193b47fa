#!/usr/bin/env bash
# Kills the game at random moments while it saves, as many times as asked (default 200), and
# checks after each kill that the store holds a whole saved game. Needs a built tree (tools/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
BERRYKEEP_KILLS="${1:-200}" exec build/tests/berrykeep_tests --gtest_filter='CrashSafeSaveTest.*'
