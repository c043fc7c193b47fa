#!/usr/bin/env bash
# The game in the browser.
#   tools/web.sh build   builds it with Debian's emscripten into build-web/ (the site: build-web/site)
#   tools/web.sh serve   serves the site on http://127.0.0.1:${PORT:-8080}/ (only this machine)
#   tools/web.sh test    builds it and runs the browser tests in Chromium (screenshots in
#                        build-web/web-test-output)
# BUILD_DIR overrides build-web.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build-web}"

need() {
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "tools/web.sh: $1 not found; install Debian's $2 (sudo apt-get install -y $2)" >&2
        exit 1
    fi
}

build() {
    need emcmake emscripten
    need rsvg-convert librsvg2-bin
    need sox sox
    need optipng optipng
    need pyftsubset fonttools
    # emcc's optimiser needs acorn, which Debian keeps in /usr/share/nodejs.
    export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
    emcmake cmake -S . -B "$build_dir" -G Ninja -DBERRYKEEP_WEB=ON -DBERRYKEEP_TESTS=OFF \
        -DBERRYKEEP_BENCH=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build_dir" -j4
}

case "${1:-}" in
    build)
        build
        echo "built $build_dir/site; serve it with: tools/web.sh serve"
        ;;
    serve)
        [ -f "$build_dir/site/index.html" ] || build
        port="${PORT:-8080}"
        echo "Berry Keep on http://127.0.0.1:$port/"
        exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build_dir/site"
        ;;
    test)
        build
        exec bash tests/web/run.sh "$build_dir/site" "$build_dir/web-test-output"
        ;;
    *)
        echo "usage: tools/web.sh build | serve | test" >&2
        exit 2
        ;;
esac
