#!/usr/bin/env bash
# The browser tests: Playwright drives Debian's Chromium over the built site; Firefox ESR and
# WebKitGTK are driven over WebDriver (tests/web/webdriver.mjs) on X displays of their own.
#   run.sh SITE_DIR OUTPUT_DIR             the site is built already (tools/web.sh build)
#   run.sh --build BUILD_DIR OUTPUT_DIR    builds the web app into BUILD_DIR first (emcmake)
# Screenshots land in OUTPUT_DIR. playwright-core comes from npm (tests/web/package-lock.json);
# it is installed here when missing. No browser is downloaded: Chromium is found on PATH.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"

if [ "${1:-}" = "--build" ]; then
    [ $# -eq 3 ] || { echo "usage: run.sh --build BUILD_DIR OUTPUT_DIR" >&2; exit 2; }
    build_dir="$2"
    export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
    emcmake cmake -S "$source_dir" -B "$build_dir" -G Ninja -DBERRYKEEP_WEB=ON -DBERRYKEEP_TESTS=OFF \
        -DBERRYKEEP_BENCH=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build_dir" -j4
    site="$build_dir/site"
    output="$3"
else
    [ $# -eq 2 ] || { echo "usage: run.sh SITE_DIR OUTPUT_DIR" >&2; exit 2; }
    site="$1"
    output="$2"
fi

if [ ! -d "$here/node_modules/playwright-core" ]; then
    # Two test runs at once share the one node_modules folder.
    exec 9>"${TMPDIR:-/tmp}/berrykeep-web-npm.lock"
    flock 9
    if [ ! -d "$here/node_modules/playwright-core" ]; then
        npm ci --prefix "$here" --no-audit --no-fund
    fi
    flock -u 9
fi

# Every *.test.mjs here, each in a process of its own.
BERRYKEEP_SITE="$site" BERRYKEEP_TEST_OUTPUT="$output" exec node --test "$here"/*.test.mjs
