#!/bin/sh
# What quolivar-def costs where it runs most often: as git's textconv, once a file and commit.
# Instructions (callgrind) of `quolivar-def show --exact FILE` beside `cat FILE` on the same
# presets file, and the ratio; then the instructions and the peak memory of import refusing a
# JSON text of 16 MiB of "[", beside cat reading the same text.
# Usage: bench/count-companion-instructions.sh [BUILD_DIR]   (default: build)
set -eu
build=${1:-build}
cmake --build "$build" --target quolivar-def >/dev/null
program="$build/quolivar-def"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*I *refs: *//p' | tr -d ,
}

# Peak resident memory in KiB.
peak() {
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

"$program" set --file "$work/presets.def" f6.A=1 2>/dev/null
show=$(instructions "$program" show --exact "$work/presets.def")
cat=$(instructions cat "$work/presets.def")
printf '%-40s %12s\n' "quolivar-def show --exact (instructions)" "$show"
printf '%-40s %12s\n' "cat (instructions)" "$cat"
printf '%-40s %12s\n' "ratio" "$(ratio "$show" "$cat")"

head -c 16777216 /dev/zero | tr '\0' '[' >"$work/nested.json"
import=$(instructions "$program" import --to "$work/out.def" "$work/nested.json")
cat=$(instructions cat "$work/nested.json")
printf '%-40s %12s\n' "import of 16 MiB of [ (instructions)" "$import"
printf '%-40s %12s\n' "cat of it (instructions)" "$cat"
printf '%-40s %12s\n' "import of it, peak KiB" "$(peak "$program" import --to "$work/out.def" \
    "$work/nested.json")"
printf '%-40s %12s\n' "cat of it, peak KiB" "$(peak cat "$work/nested.json")"
