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
    [ "$("$prefix/bin/quolivar" --version)" = "quolivar $(version)" ] || fail "quolivar --version"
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

version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt"
}

cmake --install "$build" --strip --prefix "$work/prefix" >/dev/null
check_tree "$work/prefix"
ok "cmake --install --strip into a temporary prefix"

(cd "$build" && rm -f ./*.deb && cpack -G DEB >/dev/null 2>&1) || fail "cpack -G DEB"
package="$(ls "$build"/*.deb)"
echo "package: $(basename "$package"), $(stat -c %s "$package") bytes"
dpkg-deb -f "$package" Depends | grep -q 'libncursesw6' || fail "no library dependencies"
lintian_status=0
findings="$(lintian --fail-on error --tag-display-limit 0 "$package" 2>&1)" || lintian_status=$?
echo "package: lintian said: $(grep -v 'root privileges' <<<"$findings" || echo nothing)"
[ "$lintian_status" -eq 0 ] || fail "lintian found errors"
ok "cpack -G DEB, lintian without errors"

dpkg-deb -x "$package" "$work/root"
check_tree "$work/root/usr"
ok "the unpacked package runs"

echo "package: $passed passed, 0 failed"
