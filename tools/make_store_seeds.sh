#!/usr/bin/env bash
# Makes the preference-store fuzzer's seeds: real stores, written by the built game in its
# scripted mode (a first start, a tutorial left half-way, a finished game, a game in progress
# after one), sealed under the fuzzer's own key so that the fuzzer gets past the seal.
#   tools/make_store_seeds.sh [BUILD_DIR]     (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-build}/berrykeep"
out=tests/fuzz/corpus/preference_store
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The key of tests/support/FuzzBodies.h.
key='berrykeep-store-fuzz-key-32bytes'

tutorial_moves='button start
tap 2 2
frames 1
pull 1 1
frames 1
tap 1 2
frames 1
tap 1 3
pull 2 2
frames 1
pull 1 1
frames 60'

# Taps and pulls over the whole board until the game is over.
play_on() {
    for i in $(seq 0 "$1"); do
        printf 'tap %d %d\nframes 10\npull %d %d\nframes 10\n' \
            $((i % 5)) $(((i * 3 + i / 5) % 5)) $(((i * 2 + i / 7) % 5)) $(((i + 1) % 5))
    done
}

seed() {
    local name="$1" script="$2"
    rm -rf "$work/dir"
    mkdir -m 700 "$work/dir"
    printf '%s' "$key" >"$work/dir/prefs.key"
    chmod 600 "$work/dir/prefs.key"
    printf '%s\nquit\n' "$script" | "$game" --headless --data-dir "$work/dir" --seed 4 >/dev/null
    # Quitting closes the database, which folds the write-ahead log into it.
    cp "$work/dir/prefs.db" "$out/$name"
}

seed real-first-start 'frames 2'
seed real-tutorial "$(printf '%s\n' "$tutorial_moves" | head -n 6)"
seed real-game-over "$tutorial_moves
$(play_on 60)"
seed real-game-after-game-over "$tutorial_moves
$(play_on 60)
button restart
frames 30
$(play_on 6)"
ls -l "$out"
