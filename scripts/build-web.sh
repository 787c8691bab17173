#!/bin/sh
# Builds Delvaro for the browser: the site (index.html, page.js, delvaro.js, delvaro.wasm and
# the DejaVu Sans typeface) into build-web/site, or the folder given, and delvaro-sim for
# node beside it. Installs Emscripten and what else it needs with setup.sh web.
#   build-web.sh [SITE_DIR]     environment: BUILD (native build, default build/),
#                               WEB_BUILD (the Emscripten build, default build-web/),
#                               JOBS (parallel jobs, default: one a processor)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
native=${BUILD:-"$root/build"}
web=${WEB_BUILD:-"$root/build-web"}
jobs=${JOBS:-$(nproc)}
site=${1:-"$web/site"}
# Folders named relative to where the script was started.
absolute() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
native=$(absolute "$native")
web=$(absolute "$web")
site=$(absolute "$site")
# The test suite builds with what is installed, and installs nothing.
[ -n "${DELVARO_SKIP_SETUP:-}" ] || "$root/scripts/setup.sh" web

# Emscripten's optimizer needs the acorn module of Debian's node-acorn; a node that does not
# look in Debian's module folder is pointed at it.
if ! node -e "require('acorn')" >/dev/null 2>&1; then
    acorn=$(dpkg -L node-acorn | grep '/acorn/package.json$' | head -n 1)
    NODE_PATH=$(dirname "$(dirname "$acorn")")${NODE_PATH:+:$NODE_PATH}
    export NODE_PATH
fi

# The native tools that convert the built-in maps and decode the title picture.
if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$native" -j"$jobs" --target delvaro-map delvaro-title-pixels

if [ ! -f "$web/CMakeCache.txt" ]; then
    emcmake cmake -S "$root/platform/web/emscripten" -B "$web" -DCMAKE_BUILD_TYPE=Release \
        -DDELVARO_NATIVE_BUILD="$native" -DDELVARO_SITE_DIR="$site" >/dev/null
elif ! grep -q "^DELVARO_SITE_DIR:PATH=$site\$" "$web/CMakeCache.txt"; then
    cmake "$web" -DDELVARO_SITE_DIR="$site" >/dev/null
fi
cmake --build "$web" -j"$jobs"
echo "The site is in $site; serve it with: python3 -m http.server -d $site 8000"
