#!/bin/sh
# Instructions for reading one number text (callgrind), by parseReal, glibc strtod and
# fast_float, on the form's short texts and on 20-digit texts: the count of 10,000 rounds less
# the count of none, divided by the texts read.
# Usage: bench/count-real-instructions.sh [BUILD_DIR]   (default: build)
set -eu
build=${1:-build}
cmake --build "$build" --target count_real_instructions >/dev/null
program="$build/bench/count_real_instructions"
out=$(mktemp)
trap 'rm -f "$out"' EXIT

instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$out" "$program" "$@" >/dev/null 2>&1
    sed -n 's/^summary: *//p' "$out"
}

printf '%-12s %-8s %14s\n' reader texts "instructions"
for texts in short twenty; do
    count=$( [ "$texts" = short ] && echo 10 || echo 8 )
    for reader in parseReal strtod fast_float; do
        base=$(instructions "$reader" "$texts" 0)
        full=$(instructions "$reader" "$texts" 10000)
        printf '%-12s %-8s %14s\n' "$reader" "$texts" \
            "$(awk -v a="$full" -v b="$base" -v n="$count" 'BEGIN { printf "%.1f", (a - b) / (n * 10000) }')"
    done
done
