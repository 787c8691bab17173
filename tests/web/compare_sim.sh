#!/bin/bash
# delvaro-sim built to WebAssembly and run under node prints, byte for byte, what the native
# one prints (standard output, standard error and exit status) for every scenario and every
# committed winning run.
#   compare_sim.sh NATIVE_SIM MAP WASM_SIM_JS SOURCE_DIR WORK
# Exits 77 (skipped) when the WebAssembly build is not there because emcc is missing.
set -euo pipefail
native=$1 map=$2 wasm=$3 src=$4 work=$5
if ! command -v emcc >/dev/null 2>&1; then
    echo "skipped: emcc is missing (scripts/setup.sh web installs Emscripten)"
    exit 77
fi
abs() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
native=$(abs "$native") map=$(abs "$map") wasm=$(abs "$wasm") src=$(abs "$src") work=$(abs "$work")
[ -f "$wasm" ] || { echo "no $wasm: the web build (web.site) did not make it" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"

# One script: its level files laid out as the scenario runner lays them out, then both runs.
one() {
    local script=$1
    local dir name case
    dir=$(dirname "$script")
    name=$(basename "$script" .sim)
    case=$work/$(basename "$dir").$name
    mkdir -p "$case/native" "$case/wasm"
    local f base level
    for f in "$dir/$name".level*; do
        [ -e "$f" ] || continue
        base=$(basename "$f")
        level=${base#"$name".}
        for side in native wasm; do
            case $level in
                *.24.txt) "$map" bmp "$f" "$case/$side/${level%.24.txt}.bmp" --24 >/dev/null ;;
                *.txt) "$map" bmp "$f" "$case/$side/${level%.txt}.bmp" >/dev/null ;;
                *.bmp) cp "$f" "$case/$side/$level" ;;
            esac
        done
    done
    local status
    status=0
    (cd "$case/native" && "$native" "$script" >../native.out 2>../native.err) || status=$?
    echo "$status" >"$case/native.status"
    status=0
    (cd "$case/wasm" && node "$wasm" "$script" >../wasm.out 2>../wasm.err) || status=$?
    echo "$status" >"$case/wasm.status"
    for part in out err status; do
        if ! cmp -s "$case/native.$part" "$case/wasm.$part"; then
            echo "DIFFERENT $part: $script"
            diff "$case/native.$part" "$case/wasm.$part" | head -n 20
            return 1
        fi
    done
    echo "same: $script"
}
export -f one
export native map wasm work

scripts=$(ls "$src"/tests/scenarios/*/*.sim "$src"/assets/levels/runs/*.sim)
count=$(echo "$scripts" | wc -l)
if echo "$scripts" | xargs -P 4 -n 1 bash -c 'one "$0"' >"$work/log"; then
    echo "$count scripts: the WebAssembly delvaro-sim printed the same as the native one"
else
    grep -A 20 DIFFERENT "$work/log" | head -n 60
    echo "$(grep -c DIFFERENT "$work/log") of $count scripts differ" >&2
    exit 1
fi
