#!/usr/bin/env bash
# Builds everything and runs every test: the optimised build, then the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer (built with clang), with the fuzzers run for a
# bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test
jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBERRYKEEP_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DBERRYKEEP_SANITIZE=ON -DBERRYKEEP_FUZZ=ON -DBERRYKEEP_BENCH=OFF \
    -DBERRYKEEP_FUZZ_SECONDS="${BERRYKEEP_FUZZ_SECONDS:-60}" >/dev/null
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j "$jobs"
