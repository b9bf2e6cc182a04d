#!/bin/sh
# Whether two builds give the same outputs of the compiler and the reals: both builds' print_outputs
# over the same inputs (this tree's seeds and dictionary, the corpus folders given, the seeded
# random terms and numbers), compared byte for byte. Fails, showing the first lines that differ,
# when they are not identical. A change meant to keep what the original defines (the code, the
# flags, the error code and position, the conversions of the reals) must pass it against the
# build before the change.
#
#   bench/compare-outputs.sh OLD_BUILD NEW_BUILD [TERM_CORPUS_DIR...]
#
# e.g. against the fuzz corpus a long run grew:
#   bench/compare-outputs.sh build-before build build-fuzz/fuzz-long/compile_term/corpus
# Each build's print_outputs is built first; the outputs stay in BUILD/outputs.txt.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
old=${1:?usage: compare-outputs.sh OLD_BUILD NEW_BUILD [TERM_CORPUS_DIR...]}
new=${2:?usage: compare-outputs.sh OLD_BUILD NEW_BUILD [TERM_CORPUS_DIR...]}
shift 2

for build in "$old" "$new"; do
    cmake --build "$build" --target print_outputs >/dev/null
    echo "$build:"
    "$build/bench/print_outputs" "$root" "$@" >"$build/outputs.txt"
done
if cmp -s "$old/outputs.txt" "$new/outputs.txt"; then
    echo "identical: $(wc -l <"$new/outputs.txt") outputs"
    exit 0
fi
echo "the outputs differ:"
diff "$old/outputs.txt" "$new/outputs.txt" | head -n 20
exit 1
