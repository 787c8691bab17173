#!/bin/sh
# Installs, with apt-get, whatever Delvaro's build, game and tests need and is missing.
set -eu

packages="g++ make cmake pkg-config libsdl2-dev libsdl2-ttf-dev libjpeg62-turbo-dev
libpng-dev libfontconfig-dev fontconfig fonts-dejavu-core libgtest-dev libbenchmark-dev
xvfb xauth xdotool imagemagick"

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
