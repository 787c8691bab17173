#!/bin/sh
# Sets up, builds and runs every test; ends with ctest's summary.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
# A build folder that play.sh configured before GoogleTest was there looks again.
if [ -f "$root/build/CMakeCache.txt" ] && [ ! -f "$root/build/tests/CTestTestfile.cmake" ]; then
    cmake "$root/build" >/dev/null
fi
"$root/scripts/build.sh" "$root/build"
cd "$root/build"
exec ctest --output-on-failure -j"$(nproc)"
