#!/usr/bin/env bash
# Builds everything and runs every test: the play command's build started once, the optimised
# build, then the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer (built
# with clang), with the fuzzers run for a bounded time. Warnings are errors in the last two.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test
jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# The play command's own build, as a player gets it, started once through a short script: the
# start screen is drawn, then it quits. A warning there fails here, though it would not stop a
# player's build.
play_dir=$(mktemp -d)
trap 'rm -rf "$play_dir"' EXIT
printf 'frames 2\ndump\nscreenshot %s\nquit\n' "$play_dir/start.png" >"$play_dir/start.txt"
tools/play.sh --data-dir "$play_dir" --script "$play_dir/start.txt" 2>&1 | tee "$play_dir/play.log"
if grep -q 'warning:' "$play_dir/play.log"; then
    echo "test: the play command's build has warnings" >&2
    exit 1
fi
if ! grep -q '"screen":"start"' "$play_dir/play.log" ||
    [ "$(stat -c %s "$play_dir/start.png" 2>/dev/null || echo 0)" -lt 20000 ]; then
    echo "test: the play command's game did not draw its start screen" >&2
    exit 1
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBERRYKEEP_TESTS=ON \
    -DBERRYKEEP_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DBERRYKEEP_SANITIZE=ON -DBERRYKEEP_FUZZ=ON -DBERRYKEEP_BENCH=OFF -DBERRYKEEP_WERROR=ON \
    -DBERRYKEEP_FUZZ_SECONDS="${BERRYKEEP_FUZZ_SECONDS:-60}" >/dev/null
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j "$jobs"
