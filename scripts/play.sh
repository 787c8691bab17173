#!/bin/sh
# Sets up, builds and starts the game.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" play
"$root/scripts/build.sh" "$root/build"
exec "$root/build/delvaro"
