#!/bin/sh
# Instructions of the integrity check at the editor's start, from callgrind: the editor started
# without a terminal runs the check and then refuses to go on. The check must stay at memory
# speed (a CRC on the processor's carry-less multiply): the script fails above the ceiling.
# Usage: bench/count-integrity-instructions.sh [BUILD_DIR]   (default: build)
set -eu
build=${1:-build}
ceiling=200000
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

valgrind --tool=callgrind --callgrind-out-file="$out/start" "$build/quolivar" \
    </dev/null >/dev/null 2>&1 || true
callgrind_annotate --inclusive=yes "$out/start" 2>/dev/null |
    awk -v ceiling="$ceiling" '
        /PROGRAM TOTALS/ { total = $1; gsub(",", "", total) }
        /quolivar::checkOwnExecutable\(\)/ && !check { check = $1; gsub(",", "", check) }
        END {
            if (!check) {
                print "no call of checkOwnExecutable found" > "/dev/stderr"
                exit 2
            }
            printf "integrity check %d instructions (at most %d); the whole start %d\n",
                check, ceiling, total
            exit check + 0 > ceiling + 0
        }'
