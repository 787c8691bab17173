#!/bin/sh
# Sets up, builds and starts the game; its arguments go to the game
# (./scripts/play.sh --level 3 --mute).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" play
"$root/scripts/build.sh" "$root/build"
exec "$root/build/delvaro" "$@"
