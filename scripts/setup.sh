#!/bin/sh
# Installs, with apt-get, whatever Delvaro needs and is missing:
#   setup.sh play      building and playing (the default)
#   setup.sh package   that, and what cpack needs to make the Debian package
#   setup.sh test      all of that, and the tools the tests and the package checks use
#   setup.sh web       all of that, and the browser edition's compiler and the browser its tests run in
set -eu

# Building the game and its tools, and the typeface the game shows its texts in.
play="g++ make cmake pkg-config libsdl2-dev libsdl2-ttf-dev libjpeg62-turbo-dev
libpng-dev libfontconfig-dev fontconfig fonts-dejavu-core"
# The Debian package: cpack finds the libraries' packages with dpkg-shlibdeps (dpkg-dev),
# which reads the programs' dependencies with file.
package="dpkg-dev file"
# The tests: GoogleTest and Benchmark, the level kit's Python, the game run under Xvfb
# and looked at, the package built, checked and validated, and the format check and the
# fuzzer (clang-format, clang and its libFuzzer runtime).
test="libgtest-dev libbenchmark-dev python3 xvfb xauth xdotool imagemagick x11-utils
libx11-dev dpkg-dev file lintian desktop-file-utils appstream man-db gzip
clang-format clang libclang-rt-14-dev"
# The browser edition: Emscripten (its optimizer needs node-acorn), fontTools to cut the
# typeface the page carries down to the game's letters, npm for the browser tests' client
# and the browser they drive.
web="emscripten node-acorn python3-fonttools chromium"
# A node that brings its own npm needs no Debian npm (which would replace that node).
command -v npm >/dev/null 2>&1 || web="$web npm"

case "${1:-play}" in
    play) packages=$play ;;
    package) packages="$play $package" ;;
    test) packages="$play $package $test" ;;
    web) packages="$play $package $test $web" ;;
    *)
        echo "usage: setup.sh [play|package|test|web]" >&2
        exit 2
        ;;
esac

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "setup: these packages are missing and neither root nor sudo is available:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $missing
