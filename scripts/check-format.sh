#!/bin/sh
# Checks that every tracked C and C++ file is as clang-format (with .clang-format) would
# write it; prints what differs and exits non-zero when any file does. Changes nothing.
set -eu
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null 2>&1; then
    echo "check-format: $format is not installed (scripts/setup.sh test installs it)" >&2
    exit 1
fi
if ! git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 "$format" --dry-run -Werror; then
    echo "check-format: the files above differ from .clang-format; clang-format -i FILE fixes one" >&2
    exit 1
fi
echo "check-format: every C and C++ file is formatted"
