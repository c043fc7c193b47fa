#!/usr/bin/env bash
# Installs the game into a prefix, moves the whole prefix elsewhere, and plays a little of it
# there: it must find its own assets beside the binary (no sprite or sound reported missing).
set -euo pipefail
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
test -f "$work/moved/share/applications/berrykeep.desktop"
test -f "$work/moved/share/icons/hicolor/1024x1024/apps/berrykeep.png"
printf 'frames 5\nbutton start\nframes 30\ntap 2 2\nframes 30\ndump\nquit\n' >"$work/script.txt"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$work/moved/bin/berrykeep" --data-dir "$work/data" --script "$work/script.txt" >"$work/out.txt"
if grep -q "is missing" "$work/out.txt"; then
    echo "the moved install did not find its assets:" >&2
    cat "$work/out.txt" >&2
    exit 1
fi
grep -q '"board":"55' "$work/out.txt"
echo "relocated install plays"
