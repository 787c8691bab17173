#!/bin/sh
# Builds every libFuzzer entry (tests/fuzz) with clang into build-fuzz/ and runs each for
# its share of 60 seconds (or of the seconds given) from its seeds. Without clang or its
# fuzzer runtime it says so and exits 0: the seed replays in ctest still run everywhere.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
dir="$root/build-fuzz"
entries="bmp map_text script plan wave atlas options rules"

cxx=""
for c in clang++ clang++-14; do
    if command -v "$c" >/dev/null 2>&1; then cxx=$c; break; fi
done
if [ -z "$cxx" ]; then
    echo "fuzz: skipped, no clang++ here (scripts/setup.sh test installs it)"
    exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
    >"$probe/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
    echo "fuzz: skipped, $cxx has no libFuzzer runtime (libclang-rt-14-dev on Debian 12)"
    exit 0
fi

cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
    -DDELVARO_FUZZ=ON -DDELVARO_GAME=OFF >/dev/null
targets=""
for e in $entries; do targets="$targets fuzz_$e"; done
# shellcheck disable=SC2086
cmake --build "$dir" --target $targets -j4

count=$(echo "$entries" | wc -w)
share=$((seconds / count))
[ "$share" -ge 1 ] || share=1
for e in $entries; do
    # New inputs go to a scratch folder, never into the committed seeds; the fuzzer's
    # running commentary goes to a log, shown only when it finds a fault.
    mkdir -p "$probe/found-$e"
    log="$dir/fuzz-$e.log"
    if ! "$dir/tests/fuzz/fuzz_$e" -max_total_time="$share" -artifact_prefix="$dir/$e-" \
        -rss_limit_mb=4096 "$probe/found-$e" "$dir/tests/fuzz/seeds/$e" >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "fuzz: $e failed; the input that did it is in $dir/ (named $e-...)" >&2
        exit 1
    fi
    echo "fuzz: $e: $share seconds without a fault ($(ls "$probe/found-$e" | wc -l) new inputs)"
done
