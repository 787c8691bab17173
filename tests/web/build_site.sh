#!/bin/sh
# The test suite's web build: the site and the WebAssembly delvaro-sim, from the native build
# the tests run in. Exits 77 (skipped) when emcc is missing.
#   build_site.sh NATIVE_BUILD WEB_BUILD
set -eu
if ! command -v emcc >/dev/null 2>&1; then
    echo "skipped: emcc is missing (scripts/setup.sh web installs Emscripten)"
    exit 77
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$1 WEB_BUILD=$2 DELVARO_SKIP_SETUP=1 exec "$root/scripts/build-web.sh" "$2/site"
