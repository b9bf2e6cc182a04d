#!/bin/sh
# Instructions per compileTerm call on each term set of bench_compiler, from callgrind: the
# repeatable figure beside the benchmark's times on a shared, noisy machine.
# Usage: bench/count-compiler-instructions.sh [BUILD_DIR]   (default: build)
set -eu
build=${1:-build}
bench="$build/bench/bench_compiler"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for set in DefaultTerms FullLengthTerms; do
    valgrind --tool=callgrind --callgrind-out-file="$out/$set" "$bench" \
        --benchmark_filter="BM_Compile$set\$" --benchmark_min_time=0.2 >/dev/null 2>&1
    # The caller line of compileTerm carries its inclusive cost and the number of calls.
    callgrind_annotate --inclusive=yes --tree=caller --threshold=100 "$out/$set" 2>/dev/null |
        awk -v set="$set" '
            /< .*compileEach.*\([0-9,]+x\)/ && !done {
                cost = $1; gsub(",", "", cost)
                calls = $0; sub(/.*\(/, "", calls); sub(/x\).*/, "", calls); gsub(",", "", calls)
                next_is_compile = 1; next
            }
            next_is_compile && /\* .*compileTerm/ && !done {
                printf "%-16s %6.0f instructions a term (%d calls)\n", set, cost / calls, calls
                done = 1
            }
            { next_is_compile = 0 }'
done
