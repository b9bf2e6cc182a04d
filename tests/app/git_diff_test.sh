#!/usr/bin/env bash
# git_diff_test.sh BIN_DIR: a repository set up as the README says, with the quolivar-def of
# BIN_DIR as its textconv: git diff shows a change beyond the third decimal, and one that no
# field shows.
set -euo pipefail

export PATH="$(cd "$1" && pwd):$PATH"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@example.org
export GIT_COMMITTER_NAME=test GIT_COMMITTER_EMAIL=test@example.org

failed=0
passed=0
# expect_in_diff WHAT LINE...: git diff shows each LINE.
expect_in_diff() {
    local what="$1" line shown
    shift
    shown="$(git diff mirelvax.def)"
    for line in "$@"; do
        if ! grep -qxF -- "$line" <<<"$shown"; then
            echo "FAILED: $what: git diff lacks \"$line\":"
            echo "$shown"
            failed=$((failed + 1))
            return
        fi
    done
    passed=$((passed + 1))
}

git init -q .
quolivar-def set f8.step.A=0.0001 2>/dev/null
# The README's lines.
echo 'mirelvax.def diff=quolivar' >> .gitattributes
git config diff.quolivar.textconv "quolivar-def show --exact"
git config diff.quolivar.cachetextconv true
git add .gitattributes mirelvax.def
git commit -qm presets

quolivar-def set f8.step.A=0.0002
expect_in_diff "a step width" "-  Schrittweiten  A 0.0001  B 0.1  C 0.1  D 0.1  Platz 5 0" \
    "+  Schrittweiten  A 0.0002  B 0.1  C 0.1  D 0.1  Platz 5 0"
git checkout -q mirelvax.def

# A byte behind f6's term, which no field shows, and bytes behind the record.
printf 'Q' | dd of=mirelvax.def bs=1 seek=35 conv=notrunc status=none
printf 'abc' >> mirelvax.def
expect_in_diff "bytes no field shows" "+  f6.term.rest   000000000000000000000000510000000000" \
    "+Hinter dem Datensatz, vom Editor nicht gespeichert: 3 Bytes" "+    885  616263"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
