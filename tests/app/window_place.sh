#!/usr/bin/env bash
# The desktop window on a display of its own (Xvfb, 1280x1024, no window manager): --window sets
# its size, also in a scripted run; a played game's window opens as large and where it was when
# the last one closed, unless that place is off every display; a scripted run leaves what is
# remembered alone.
set -euo pipefail
game="$1"
work=$(mktemp -d)
server=
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
display=":$(head -n1 "$work/display")"
export DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# Mesa's drivers leave memory behind when they are unloaded, which nothing in the leak report
# then names; the sanitizer build looks for leaks in the game's own runs without a display.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
data="$work/data"
remembered="$data/window.txt"

fail() {
    echo "window_place: $*" >&2
    exit 1
}

# A played run: started, left to draw its first frames, then ended as a window manager ends it.
play() {
    "$game" --data-dir "$data" "$@" >"$work/out.txt" 2>&1 &
    local pid=$!
    for _ in $(seq 400); do
        grep -q "drawing with SDL" "$work/out.txt" && break
        sleep 0.05
    done
    sleep 0.5
    kill -TERM "$pid"
    wait "$pid" || fail "the game ended with $?: $(cat "$work/out.txt")"
}

# The first run opens in the middle at the size asked for, and keeps it.
play --window 400x700
read -r x y width height <"$remembered"
[ "$width $height" = "400 700" ] || fail "kept $width x $height after --window 400x700"
[ "$x $y" = "440 162" ] || fail "a first window opened at ($x, $y), not in the middle"

# The next opens where the last one was, as large.
echo "100 80 360 640" >"$remembered"
play
[ "$(cat "$remembered")" = "100 80 360 640" ] || fail "reopened as $(cat "$remembered")"

# A place off every display (a screen since unplugged) is dropped; the size stays.
echo "5000 4000 360 640" >"$remembered"
play
[ "$(cat "$remembered")" = "460 192 360 640" ] || fail "off the display: $(cat "$remembered")"
grep -q "off every display" "$work/out.txt" || fail "no word of the dropped place"

# What cannot be read is said and replaced.
echo "wide and tall" >"$remembered"
play
grep -q "cannot be read" "$work/out.txt" || fail "no word of the unreadable place"
[ "$(cat "$remembered")" = "370 32 540 960" ] || fail "after junk: $(cat "$remembered")"

# A scripted run draws at the size asked for and leaves what is remembered alone.
printf 'frames 2\nscreenshot %s\nquit\n' "$work/shot.png" >"$work/script.txt"
"$game" --data-dir "$data" --window 360x640 --script "$work/script.txt" >/dev/null 2>&1
[ "$(od -An -tu1 -j16 -N8 "$work/shot.png" | tr -s ' ')" = " 0 0 1 104 0 0 2 128" ] ||
    fail "the scripted frame is not 360 x 640"
[ "$(cat "$remembered")" = "370 32 540 960" ] || fail "a scripted run changed it"

# Sizes that cannot be are refused before anything opens.
for size in 400 0x700 99x700 400x 400x700x2 x700 40000x700 -400x700; do
    if "$game" --data-dir "$data" --window "$size" --version >/dev/null 2>"$work/err.txt" ||
        [ $? -ne 2 ] || ! grep -q -- "--window needs a size as WxH" "$work/err.txt"; then
        fail "--window $size was not refused: $(cat "$work/err.txt")"
    fi
done
if "$game" --headless --window 400x700 </dev/null >/dev/null 2>&1; then
    fail "--window was taken with --headless"
fi
