#!/bin/sh
# Builds the bitmap reader's libFuzzer harness with clang into build-fuzz/ and runs it for
# 60 seconds (or the seconds given) from the committed seeds. Without clang or its fuzzer
# runtime it says so and exits 0: the corpus replay in ctest still runs everywhere.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
dir="$root/build-fuzz"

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

if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
        -DDELVARO_FUZZ=ON -DDELVARO_GAME=OFF >/dev/null
fi
cmake --build "$dir" --target fuzz_bmp -j"$(nproc)"

# New inputs go to a scratch folder, never into the committed seeds.
mkdir -p "$probe/found"
# The fuzzer's running commentary goes to a log, shown only when it finds a fault.
log="$dir/fuzz.log"
if ! "$dir/tests/fuzz/fuzz_bmp" -max_total_time="$seconds" -artifact_prefix="$dir/" \
    "$probe/found" "$root/tests/fuzz/corpus" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "fuzz: the bitmap reader failed; the input that did it is in $dir/" >&2
    exit 1
fi
echo "fuzz: $seconds seconds of the bitmap reader without a fault"
