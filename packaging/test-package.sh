#!/usr/bin/env bash
# test-package.sh BUILD: installs the programs of a configured and built BUILD folder into a
# temporary prefix (stripped), makes the Debian package there with cpack, has lintian judge it,
# unpacks it, and runs what was installed and unpacked: the versions, quolivar-def on a file,
# and the editor's integrity check.
set -euo pipefail

build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
passed=0

ok() {
    echo "package: ok: $*"
    passed=$((passed + 1))
}

fail() {
    echo "package: FAILED: $*" >&2
    exit 1
}

# Past its integrity check the editor refuses to run without a terminal; an altered or unreadable
# program file would be refused before that.
integrity_check_passes() {
    local errors status=0
    errors="$("$1" </dev/null 2>&1 >/dev/null)" || status=$?
    [ "$status" -eq 1 ] && [[ $errors == "Kein Terminal:"* ]] ||
        fail "integrity check of $1: status $status: $errors"
}

# The programs and what comes with them, under one prefix.
check_tree() {
    local prefix="$1" file
    for file in bin/quolivar bin/quolivar-def share/man/man1/quolivar.1.gz \
        share/man/man1/quolivar-def.1.gz share/bash-completion/completions/quolivar \
        share/bash-completion/completions/quolivar-def share/doc/quolivar/README.md \
        share/doc/quolivar/copyright share/doc/quolivar/changelog.gz; do
        [ -s "$prefix/$file" ] || fail "$prefix/$file is missing"
    done
    gzip -dc "$prefix/share/man/man1/quolivar-def.1.gz" | grep -q '^\.SH JSON-FORMAT' ||
        fail "quolivar-def(1) has no JSON section"
    [ "$("$prefix/bin/quolivar" --version | head -n 1)" = "quolivar $(version)" ] ||
        fail "quolivar --version"
    integrity_check_passes "$prefix/bin/quolivar"

    local definitions="$work/definitions/mirelvax.def"
    mkdir -p "$work/definitions"
    rm -f "$definitions"
    "$prefix/bin/quolivar-def" set --file "$definitions" 'f6.term=A*SIN(B*X)' f6.A=2 2>/dev/null
    [ "$("$prefix/bin/quolivar-def" check "$definitions")" = "$definitions: in Ordnung" ] ||
        fail "quolivar-def check"
    [ "$("$prefix/bin/quolivar-def" get --file "$definitions" f6.term)" = "A*SIN(B*X)" ] ||
        fail "quolivar-def get"
}

# A manual page as man shows it on a terminal of 80 columns.
rendered_page() {
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$1"
}

# The lines of a page's examples (scdoc's no-fill blocks), without the roff escapes and blanks
# around them.
example_lines() {
    gzip -dc "$1" | sed -n '/^\.nf$/,/^\.fi$/{/^\./!p}' |
        sed 's/\\&//g; s/\\-/-/g; s/\\\\/\\/g; s/^ *//; s/ *$//'
}

# Each page in German from its header to its footer, no word hyphenated and no line broken
# after a hyphen, no line wider than the terminal, and every example line whole on one line.
check_manual_pages() {
    local page file text trimmed line
    for page in quolivar quolivar-def; do
        file="$1/share/man/man1/$page.1.gz"
        text="$(rendered_page "$file")"
        trimmed="$(sed 's/^ *//; s/ *$//' <<<"$text")"
        [[ $(head -n 1 <<<"$text") =~ ^$page\(1\)\ +QUOLIVAR-Handbuch\ +$page\(1\)$ ]] ||
            fail "$page(1): header: $(head -n 1 <<<"$text")"
        [[ $(tail -n 1 <<<"$text") =~ ^QUOLIVAR\ $(version)\ +[0-9-]+\ +$page\(1\)$ ]] ||
            fail "$page(1): footer: $(tail -n 1 <<<"$text")"
        line="$(LC_ALL=C.UTF-8 grep -n -m 1 -E '‐|[[:alpha:]]-$' <<<"$text")" &&
            fail "$page(1): a word broken at a line end: $line"
        [ "$(LC_ALL=C.UTF-8 wc -L <<<"$text")" -le 80 ] || fail "$page(1): wider than 80 columns"
        while IFS= read -r line; do
            [ -z "$line" ] || grep -qxF -- "$line" <<<"$trimmed" ||
                fail "$page(1): example line not whole: $line"
        done < <(example_lines "$file")
    done
}

version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt"
}

cmake --install "$build" --strip --prefix "$work/prefix" >/dev/null
check_tree "$work/prefix"
ok "cmake --install --strip into a temporary prefix"
check_manual_pages "$work/prefix"
ok "the manual pages at 80 columns: German header and footer, every example whole"

(cd "$build" && rm -f ./*.deb && cpack -G DEB >/dev/null 2>&1) || fail "cpack -G DEB"
package="$(ls "$build"/*.deb)"
echo "package: $(basename "$package"), $(stat -c %s "$package") bytes"
dpkg-deb -f "$package" Depends | grep -q 'libtinfo6' || fail "no library dependencies"
lintian_status=0
findings="$(lintian -I --pedantic --fail-on error,warning,info,pedantic --tag-display-limit 0 \
    "$package" 2>&1)" || lintian_status=$?
echo "package: lintian said: $(grep -v 'root privileges' <<<"$findings" || echo nothing)"
[ "$lintian_status" -eq 0 ] || fail "lintian found something"
ok "cpack -G DEB, lintian (with info and pedantic tags) without findings"

dpkg-deb -x "$package" "$work/root"
check_tree "$work/root/usr"
ok "the unpacked package runs"

echo "package: $passed passed, 0 failed"
