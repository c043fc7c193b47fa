#!/usr/bin/env bash
# Builds the desktop game and starts it: the game alone, as a player's compiler builds it (no
# tests or benchmarks, warnings not errors), in a build folder of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBERRYKEEP_TESTS=OFF -DBERRYKEEP_BENCH=OFF -DBERRYKEEP_WERROR=OFF >/dev/null
cmake --build build-play
exec build-play/berrykeep "$@"
