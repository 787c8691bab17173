#!/bin/sh
# The page played in Debian's chromium, headless, over the DevTools protocol (puppeteer-core
# from npm, with the system's browser). Exits 77 (skipped) without emcc or chromium.
#   browser.sh SITE FIELD_REFERENCE MAP SOURCE_DIR OUT
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v emcc >/dev/null 2>&1; then
    echo "skipped: emcc is missing (scripts/setup.sh web installs Emscripten)"
    exit 77
fi
browser=${CHROMIUM:-$(command -v chromium || true)}
if [ -z "$browser" ]; then
    echo "skipped: chromium is missing (scripts/setup.sh web installs it)"
    exit 77
fi
# The client from package-lock.json, and never a browser of its own.
export PUPPETEER_SKIP_DOWNLOAD=1
if [ ! -d "$here/node_modules/puppeteer-core" ] ||
    [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
    (cd "$here" && npm ci --no-audit --no-fund >/dev/null)
fi
CHROMIUM=$browser exec node "$here/browser_test.mjs" "$@"
