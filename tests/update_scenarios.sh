#!/bin/sh
# Rewrites the expected output of scenario scripts from a fresh run of delvaro-sim.
#
#   tests/update_scenarios.sh BUILD_DIR [SCRIPT.sim ...]
#
# Without scripts every tests/scenarios/*/*.sim is rerun. Each NAME.out is rewritten, and
# NAME.status and NAME.err are written or removed to match the run. Review the result
# with `git diff` before committing it: a rewritten file is only right if the game is.
set -eu

if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD_DIR [SCRIPT.sim ...]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)

for tool in delvaro-sim delvaro-map; do
    if [ ! -x "$build/$tool" ]; then
        echo "$0: $build/$tool is missing; build it first" >&2
        exit 1
    fi
done

if [ $# -eq 0 ]; then
    set -- "$here"/scenarios/*/*.sim
fi

for script in "$@"; do
    script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")
    group=$(basename "$(dirname "$script")")
    name=$(basename "$script" .sim)
    cmake -DSIM="$build/delvaro-sim" -DMAP="$build/delvaro-map" -DSCRIPT="$script" \
          -DWORK="$build/tests/scenario-update/$group.$name" -DUPDATE=ON \
          -P "$here/run_scenario.cmake"
done
