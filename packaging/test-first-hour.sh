#!/usr/bin/env bash
# test-first-hour.sh CHECKOUT: what a new user does first, in a fresh clone of CHECKOUT's
# commits and a fresh home (a new account's files from /etc/skel): ./setup.sh install, then in
# a new login shell the programs, their manual pages and Tab completion; the README's code
# blocks marked as runnable, as written; and ./setup.sh run FILE in a pseudo-terminal, with
# FILE relative to where the user stands.
set -euo pipefail

checkout="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
passed=0

ok() {
    echo "first hour: ok: $*"
    passed=$((passed + 1))
}

fail() {
    echo "first hour: FAILED: $*" >&2
    exit 1
}

home="$work/home"
mkdir "$home"
cp -a /etc/skel/. "$home"
clone="$work/clone"
git clone -q "$checkout" "$clone"

# user COMMAND...: as the new user, with nothing of this shell's environment but a terminal
# type; git commits as someone.
user() {
    env -i HOME="$home" TERM=xterm-256color LANG=C.UTF-8 PATH=/usr/local/bin:/usr/bin:/bin \
        GIT_AUTHOR_NAME=Nutzer GIT_AUTHOR_EMAIL=nutzer@example.org \
        GIT_COMMITTER_NAME=Nutzer GIT_COMMITTER_EMAIL=nutzer@example.org "$@"
}

# login COMMANDS: in a new login shell of the new user.
login() {
    user bash -lc "$1"
}

said="$(cd "$clone" && user ./setup.sh install 2>&1)" || fail "./setup.sh install: $said"
grep -q "$home/.local/bin/quolivar-def" <<<"$said" || fail "install does not say where: $said"
grep -qF 'export PATH="$HOME/.local/bin:$PATH"' <<<"$said" ||
    fail "install does not say how to reach ~/.local/bin from this shell: $said"
ok "./setup.sh install, and it says what went where"

[[ $(login 'quolivar-def --version') == "quolivar-def "*"Lizenz: MIT"* ]] ||
    fail "quolivar-def --version in a login shell: $(login 'quolivar-def --version' 2>&1)"
[ "$(login 'command -v quolivar')" = "$home/.local/bin/quolivar" ] || fail "quolivar not on PATH"
[ "$(login 'man -w quolivar-def')" = "$home/.local/share/man/man1/quolivar-def.1.gz" ] ||
    fail "man -w quolivar-def: $(login 'man -w quolivar-def' 2>&1)"
login 'MANWIDTH=80 man quolivar-def' | grep -q 'JSON-FORMAT' || fail "man quolivar-def"
ok "a login shell finds quolivar, quolivar-def --version and man quolivar-def"

# An interactive shell, as at a Tab: bash-completion loads the completion from the user's
# folder at its first use.
completions="$(user bash -lic '__load_completion quolivar-def || exit 1
    COMP_WORDS=(quolivar-def get f10.x); COMP_CWORD=2; _quolivar_def; echo "${COMPREPLY[*]}"
    __load_completion quolivar || exit 1
    COMP_WORDS=(quolivar --pal); COMP_CWORD=1; _quolivar; echo "${COMPREPLY[*]}"' 2>/dev/null)" ||
    fail "no completion loaded"
[ "$completions" = $'f10.xscale f10.xorigin\n--palette=terminal' ] ||
    fail "Tab completion offers: $completions"
ok "Tab completion of both programs in an interactive shell"

# The README's runnable blocks: an HTML comment "<!-- runnable -->" before an indented code
# block. In a block of "$ " lines each command's output (standard output and error) is the
# lines below it up to the next command; any other block runs as a script and must succeed.
# All run in one new directory, in order, in a login shell of the new user.
readme_blocks() {
    awk '
        /^<!-- runnable -->$/ { marked = 1; next }
        marked && /^    / { block = 1; sub(/^    /, ""); print; next }
        marked && block && /^$/ { print ""; next }
        block { print "\x1e"; block = 0; marked = 0 }
        marked && !/^$/ { marked = 0 }
        END { if (block) print "\x1e" }
    ' "$clone/README.md"
}

run_transcript() {
    local block="$1" command="" expected="" line shown
    while IFS= read -r line || [ -n "$line" ]; do
        if [[ $line == '$ '* ]]; then
            if [ -n "$command" ]; then
                shown="$(login "cd '$readme' && $command" 2>&1)" || true
                [ "$shown" = "$expected" ] ||
                    fail "README: \$ $command"$'\n'"gave:"$'\n'"$shown"$'\n'"expected:"$'\n'"$expected"
            fi
            command="${line#\$ }"
            expected=""
        else
            expected+="${expected:+$'\n'}$line"
        fi
    done <<<"$block"$'\n$ '
}

readme="$work/readme"
mkdir "$readme"
blocks=0
while IFS= read -r -d $'\x1e' block; do
    block="${block#$'\n'}"
    block="$(sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' <<<"$block")"  # without blank lines at its end
    [ -n "$block" ] || continue
    if grep -q '^\$ ' <<<"$block"; then
        run_transcript "$block"
    else
        shown="$(login "cd '$readme' && set -e
$block" 2>&1)" || fail "README block failed:"$'\n'"$block"$'\n'"$shown"
    fi
    blocks=$((blocks + 1))
done < <(readme_blocks)
[ "$blocks" -ge 3 ] || fail "README: only $blocks runnable blocks found"
ok "the README's $blocks runnable blocks, as written"

# ./setup.sh run FILE in a pseudo-terminal of 80 x 25: FILE as the user gave it, from where the
# user stands. The keys wait for the form: what is typed before the start is thrown away.
definitions="$work/x.def"
login "quolivar-def set --file '$definitions' f6.A=1" 2>/dev/null
screen="$work/screen"
: >"$screen"
keys() {
    local waited=0
    until grep -aq Funktion "$screen"; do
        sleep 0.2
        waited=$((waited + 1))
        [ "$waited" -lt 300 ] || return 0
    done
    sleep 0.5
    printf '7\r'  # f6's term, the field selected at the start
    sleep 0.5
    printf '\033'
    sleep 2 # the chirps before the save question
    printf 'J'
    sleep 1
}
keys | (cd "$clone" && user script -qfec "stty rows 25 cols 80; ./setup.sh run ../x.def" \
    "$screen" >/dev/null 2>&1) || fail "./setup.sh run ../x.def in a pseudo-terminal"
[ "$(login "quolivar-def get --file '$definitions' f6.term")" = "7" ] ||
    fail "./setup.sh run ../x.def did not edit ../x.def"
ok "./setup.sh run ../x.def edits the x.def beside the checkout"

echo "first hour: $passed passed, 0 failed"
