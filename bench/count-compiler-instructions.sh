#!/bin/sh
# Instructions per compileTerm call on each term set of bench_compiler, from callgrind: the
# repeatable figure beside the benchmark's times on a shared, noisy machine. The compiler's
# speed is no goal of its own, but its count must not grow: each set has a ceiling, and the
# script fails when a set takes more.
# Usage: bench/count-compiler-instructions.sh [BUILD_DIR]   (default: build)
set -eu
build=${1:-build}
bench="$build/bench/bench_compiler"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

status=0
for entry in DefaultTerms:1143 FullLengthTerms:3255; do
    set=${entry%:*}
    ceiling=${entry#*:}
    valgrind --tool=callgrind --callgrind-out-file="$out/$set" "$bench" \
        --benchmark_filter="BM_Compile$set\$" --benchmark_min_time=0.2 >/dev/null 2>&1
    # The caller line of compileTerm carries its inclusive cost and the number of calls.
    callgrind_annotate --inclusive=yes --tree=caller --threshold=100 "$out/$set" 2>/dev/null |
        awk -v set="$set" -v ceiling="$ceiling" '
            /< .*compileEach.*\([0-9,]+x\)/ && !done {
                cost = $1; gsub(",", "", cost)
                calls = $0; sub(/.*\(/, "", calls); sub(/x\).*/, "", calls); gsub(",", "", calls)
                next_is_compile = 1; next
            }
            next_is_compile && /\* .*compileTerm/ && !done {
                each = sprintf("%.0f", cost / calls) + 0
                printf "%-16s %6d instructions a term (%d calls; at most %d)\n", set, each, calls,
                    ceiling
                done = 1
            }
            { next_is_compile = 0 }
            END {
                if (!done) {
                    print set ": no call of compileTerm found" > "/dev/stderr"
                    exit 2
                }
                exit each > ceiling
            }' || status=1
done
exit "$status"
