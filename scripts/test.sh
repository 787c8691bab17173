#!/bin/sh
# Sets up, builds and runs every test; ends with ctest's summary.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
cd "$root/build"
exec ctest --output-on-failure -j"$(nproc)"
