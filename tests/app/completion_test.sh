#!/usr/bin/env bash
# completion_test.sh COMPLETION_DIR: the bash completions of both programs, asked as bash asks
# them for a table of command lines.
set -uo pipefail

compopt() { :; }  # only meaningful while bash itself completes
source "$1/quolivar"
source "$1/quolivar-def"

cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
touch mirelvax.def old.def

failed=0
passed=0
# expect LINE WORD...: completing the last word of LINE offers at least the WORDs, and with
# "!" before a WORD, not that one. LINE's words are split at blanks only, so a lone "=" in it
# stands for bash's own split at "=" ("--file=o" is completed as "--file" "=" "o").
expect() {
    local line="$1" function
    shift
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    [[ ${COMP_WORDS[0]} == quolivar ]] && function=_quolivar || function=_quolivar_def
    "$function"
    local offered=" ${COMPREPLY[*]} " word
    for word in "$@"; do
        if [[ $word == !* ]]; then
            [[ $offered != *" ${word#!} "* ]] && continue
        elif [[ $offered == *" $word "* ]]; then
            continue
        fi
        echo "FAILED: '$line' offers [${COMPREPLY[*]}], expected $word"
        failed=$((failed + 1))
        return
    done
    passed=$((passed + 1))
}

expect "quolivar-def " show export import check get set diff compile help --help
expect "quolivar-def se" set '!show'
expect "quolivar-def get f10.y" f10.yscale f10.yorigin '!f10.xscale'
expect "quolivar-def get --file old.def f6." f6.term f6.A f6.step.slot5 '!f1.term'
expect "quolivar-def set f6.st" f6.step.A= f6.step.slot5= '!f6.A='
expect "quolivar-def get f1.t" '!f1.term'
expect "quolivar-def show --e" --exact
expect "quolivar-def compile --" --explain --help
expect "quolivar-def import --to o" old.def
expect "quolivar-def import --r" --record-only
expect "quolivar-def diff old.def m" mirelvax.def
expect "quolivar-def help d" diff disassemble
expect "quolivar-def eval f1" f10 '!f6'
expect "quolivar-def plot --svg o" old.def
expect "quolivar-def plot --" --svg --file '!--x'
expect "quolivar-def get --file = o" old.def
expect "quolivar-def plot f6 --svg = o" old.def
expect "quolivar-def set f6.A = " '!f6.A='
expect "quolivar --v" --version
expect "quolivar --p" --palette=terminal
expect "quolivar --palette " terminal '!mirelvax.def'
expect "quolivar --palette = t" terminal
expect "quolivar --palette terminal m" mirelvax.def
expect "quolivar m" mirelvax.def
expect "quolivar mirelvax.def o" '!old.def'

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
