#!/bin/sh
# The editor beside the floor (bench/floor.c) and dialog --form with the same 65 fields, on a
# real file, in one 80 x 25 pseudo-terminal, interleaved, each figure with its ratios; see
# bench/side_by_side.cpp. The table it prints is Markdown.
# Usage: bench/side-by-side.sh [BUILD_DIR] [RUNS]   (default: build, 40)
# BUILD_DIR is the build that `./setup.sh run` makes unless told otherwise.
set -eu
build=${1:-build}
runs=${2:-40}
for tool in dialog valgrind; do
    command -v "$tool" >/dev/null || {
        echo "side-by-side: $tool is missing (./setup.sh build installs it)" >&2
        exit 1
    }
done
cmake --build "$build" --target side_by_side floor curve_cells quolivar >/dev/null
exec "$build/bench/side_by_side" --editor "$build/quolivar" --floor "$build/bench/floor" \
    --peer "$(command -v dialog)" --curve-cells "$build/bench/curve_cells" --runs "$runs"
