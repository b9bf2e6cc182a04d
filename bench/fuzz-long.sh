#!/usr/bin/env bash
# Long fuzzing runs: each fuzz target of a fuzz build (every fuzz_* program in BUILD_DIR/fuzz,
# or only the TARGETs named) runs for ten million executions, with its dictionary and seed
# corpus from fuzz/ where there are ones of its name, and the findings (crashes, leaks,
# timeouts, out-of-memory inputs) are counted per target. What a run found stays in
# BUILD_DIR/fuzz-long/TARGET/ (artifacts/, the logs, the corpus it grew).
#
#   bench/fuzz-long.sh BUILD_DIR [TARGET...]     e.g. bench/fuzz-long.sh build-fuzz reals
#
# FUZZ_RUNS (default 10000000) sets the executions per target, FUZZ_JOBS (default 4) how many
# processes share them. The fuzz build is the one of setup.sh's test mode (build-fuzz).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:?usage: fuzz-long.sh BUILD_DIR [TARGET...]}" && pwd)"
shift
runs="${FUZZ_RUNS:-10000000}"
jobs="${FUZZ_JOBS:-4}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for program in "$build"/fuzz/fuzz_*; do
        [ -x "$program" ] && targets+=("${program##*/fuzz_}")
    done
fi
[ ${#targets[@]} -gt 0 ] || { echo "fuzz-long: no fuzz targets in $build/fuzz" >&2; exit 1; }

printf '%-18s %12s %9s %9s\n' target executions seconds findings
for name in "${targets[@]}"; do
    program="$build/fuzz/fuzz_$name"
    [ -x "$program" ] || { echo "fuzz-long: no $program" >&2; exit 1; }
    work="$build/fuzz-long/$name"
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/artifacts"
    options=(-runs=$((runs / jobs)) -jobs="$jobs" -workers="$jobs" -timeout=10
        -artifact_prefix="$work/artifacts/")
    [ -f "$root/fuzz/$name.dict" ] && options+=(-dict="$root/fuzz/$name.dict")
    corpora=("$work/corpus")
    [ -d "$root/fuzz/seeds/$name" ] && corpora+=("$root/fuzz/seeds/$name")
    start=$(date +%s)
    # A finding ends its job with a non-zero status; the count below is what tells.
    (cd "$work" && "$program" "${options[@]}" "${corpora[@]}" >driver.log 2>&1) || true
    seconds=$(($(date +%s) - start))
    executions=$(cat "$work"/fuzz-*.log 2>/dev/null |
        sed -n 's/^Done \([0-9]*\) runs.*/\1/p' | awk '{ sum += $1 } END { print sum + 0 }')
    findings=$(find "$work/artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' \
        -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
    printf '%-18s %12s %9s %9s\n' "$name" "$executions" "$seconds" "$findings"
done
