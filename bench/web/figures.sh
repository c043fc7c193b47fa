#!/usr/bin/env bash
# Builds the browser site and prints its figures (bench/web/figures.mjs) beside their targets.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/deps.sh test
tools/web.sh build
if [ ! -d tests/web/node_modules/playwright-core ]; then
    npm ci --prefix tests/web --no-audit --no-fund
fi
exec node bench/web/figures.mjs "${BUILD_DIR:-build-web}/site"
