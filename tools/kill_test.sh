#!/usr/bin/env bash
# Kills the game at random moments while it plays and saves, as many times as asked (default
# 200), and checks after each kill that the store holds a whole saved game; then kills it just
# before each write of a game over in turn, and checks that the finished game is credited once or
# not yet. Needs a built tree (tools/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
BERRYKEEP_KILLS="${1:-200}" exec build/tests/berrykeep_tests --gtest_filter='CrashSafe*'
