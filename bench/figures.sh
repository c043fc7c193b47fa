#!/usr/bin/env bash
# Builds the tree and prints every performance figure beside its target and baseline.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
exec python3 bench/figures.py build
