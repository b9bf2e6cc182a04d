#!/bin/sh
# Runs the terminal measurements in a pseudo-terminal and prints the figures.
# Usage: bench/measure-terminal.sh [BUILD_DIR]   (default: build)
set -eu
build=${1:-build}
cmake --build "$build" --target measure_terminal console_probe quolivar >/dev/null
exec "$build/bench/measure_terminal" --probe "$build/tests/e2e/console_probe" \
    --editor "$build/quolivar"
