#!/usr/bin/env bash
# Makes sure the Debian packages a step needs are present.
# As root it installs what is missing; as anyone else it prints the one line to run and stops.
set -euo pipefail

build=(build-essential cmake ninja-build pkg-config git)
libs=(libsqlite3-dev libsodium-dev nlohmann-json3-dev
      libsdl2-dev libstb-dev
      librsvg2-bin optipng sox fonts-dejavu-core fonttools)
testing=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev python3 sqlite3
         emscripten chromium nodejs npm libstb-dev firefox-esr webkit2gtk-driver
         xvfb xauth libgl1-mesa-dri libglx-mesa0 libx11-dev)

wanted=("${build[@]}" "${libs[@]}")
if [ "${1:-}" = "test" ]; then
    wanted+=("${testing[@]}")
fi

# A node from elsewhere (NodeSource) bundles its own npm, which Debian's npm cannot sit beside:
# for these two the command is what counts.
provided_by_command() {
    case "$1" in
        nodejs) command -v node >/dev/null 2>&1 ;;
        npm) command -v npm >/dev/null 2>&1 ;;
        *) return 1 ;;
    esac
}

missing=()
for pkg in "${wanted[@]}"; do
    if provided_by_command "$pkg"; then
        continue
    fi
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y --no-install-recommends "${missing[@]}" ||
        { apt-get update && apt-get install -y --no-install-recommends "${missing[@]}"; }
else
    echo "sudo apt-get install -y ${missing[*]}"
    exit 1
fi
