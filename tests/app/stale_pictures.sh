#!/usr/bin/env bash
# A build directory that an older build left a pre-decoded copy in, of a picture no longer
# pre-decoded, must not keep it: the game would draw that old copy instead of the picture.
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sprites="$work/assets/sprites"
mkdir -p "$sprites"
# Names the sizes table says are never pre-decoded, and one it says is.
never="$(awk 'NF == 3 && $1 !~ /^#/ && $2 == 0 && $3 == 0 { print $1; exit }' "$source_dir/assets/sprites/predecoded-sizes.txt")"
drawn="$(awk 'NF == 3 && $1 !~ /^#/ && $2 > 0 { print $1; exit }' "$source_dir/assets/sprites/predecoded-sizes.txt")"
[ -n "$never" ] && [ -n "$drawn" ] || { echo "the sizes table has no entry of each kind" >&2; exit 1; }
echo old > "$sprites/$never.pix"
echo old > "$sprites/gone_long_ago.pix"
echo current > "$sprites/$drawn.pix"
cmake -S "$source_dir" -B "$work" -G Ninja -DBERRYKEEP_TESTS=OFF -DBERRYKEEP_BENCH=OFF >/dev/null
for left in "$never" gone_long_ago; do
    if [ -e "$sprites/$left.pix" ]; then
        echo "$left.pix from an older build is still there" >&2
        exit 1
    fi
done
# A copy the build makes again is left to the build's own dependencies.
[ -e "$sprites/$drawn.pix" ] || { echo "$drawn.pix, still pre-decoded, was removed" >&2; exit 1; }
echo "stale pre-decoded pictures removed"
