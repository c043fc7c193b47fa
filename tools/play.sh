#!/usr/bin/env bash
# Builds the desktop game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target berrykeep
exec build/berrykeep "$@"
