#!/usr/bin/env bash
# Installs what is missing from Debian's packages, builds, and then starts the editor (run),
# installs the programs for this user (install), runs every test (test), or only builds
# everything (build). ./setup.sh --help says more.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="$(nproc)"

usage() {
    cat <<'EOF'
usage: ./setup.sh [run [FILE ...] | install | test | build | --help]

  run [FILE ...]  installs what building and running need, builds the two programs into
                  build/ and starts the editor with the arguments given (FILE relative to
                  where you are; without one, mirelvax.def in the current directory)
  install         the same build, then installs both programs, their manual pages and the
                  bash completion for you alone: ~/.local/bin, ~/.local/share/man and
                  ${XDG_DATA_HOME:-~/.local/share}/bash-completion/completions
  test            installs everything the tests need, builds the rest into build/ (the tests,
                  the benchmarks), build-fuzz/, build-asan/ and build-package/, and runs every
                  test; what CI runs
  build           installs everything, builds all of build/ and runs nothing

Without an argument: run. Packages come from Debian's archive through apt-get (with sudo when
you are not root).
EOF
}

# What building the two programs and running them needs: the compiler and build tools, the
# libraries they link (terminfo, ALSA, libdeflate, ACL and extended attributes, the JSON
# library) and scdoc for their manual pages.
run_packages=(
    g++ cmake ninja-build pkg-config
    libncurses-dev libasound2-dev libdeflate-dev libacl1-dev libattr1-dev nlohmann-json3-dev
    scdoc
)
# What a shell needs to find the installed manual pages and completions.
install_packages=(man-db bash-completion)
# What the tests, the benchmarks, the fuzz targets and the package check need besides.
test_packages=(
    libvterm-dev libgtest-dev libgmock-dev libbenchmark-dev libfast-float-dev
    clang clang-format clang-tidy libclang-rt-14-dev
    libxml2-dev libpng-dev librsvg2-bin jq
    dpkg-dev lintian git
    dialog valgrind
)

# install_missing PACKAGE...: those of them that are not installed, through apt-get.
install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "setup: installing ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# configure DIR [cmake options...]
configure() {
    cmake -S "$root" -B "$root/$1" -G Ninja "${@:2}" >/dev/null
}

# build DIR [cmake options...]: all of DIR's targets.
build() {
    configure "$@"
    cmake --build "$root/$1" -j "$jobs"
}

# build/ has one configuration for run, install, test and build, so that none of them makes the
# others compile it anew. run and install configure it without the tests and benchmarks, whose
# libraries they do not install, unless they are configured there already; test and build
# switch them on, which compiles the rest and nothing of the programs again.
main_build_options=(-DQUOLIVAR_WERROR=ON)
with_tests=(-DBUILD_TESTING=ON -DQUOLIVAR_BENCH=ON)
without_tests=(-DBUILD_TESTING=OFF -DQUOLIVAR_BENCH=OFF)

# build_programs TARGET...: the programs and these of build/'s targets.
build_programs() {
    if [ -f "$root/build/CMakeCache.txt" ]; then
        configure build "${main_build_options[@]}"
    else
        configure build "${main_build_options[@]}" "${without_tests[@]}"
    fi
    cmake --build "$root/build" -j "$jobs" --target quolivar quolivar-def "$@"
}

# Both programs, their manual pages and the bash completion under ~/.local, where a login
# shell of Debian finds them: ~/.profile puts ~/.local/bin on PATH once it exists, man-db finds
# the pages in ../share/man beside each folder of PATH, and bash-completion loads a command's
# completion from the user's folder at its first Tab.
install_for_user() {
    local prefix="$HOME/.local"
    local completions="${XDG_DATA_HOME:-$HOME/.local/share}/bash-completion/completions"
    cmake --install "$root/build" --strip --prefix "$prefix" >/dev/null
    # Where XDG_DATA_HOME moves the user's data, bash-completion looks there.
    if [ "$completions" != "$prefix/share/bash-completion/completions" ]; then
        install -d "$completions"
        install -m 644 "$root/completion/quolivar" "$root/completion/quolivar-def" "$completions"
    fi
    echo "setup: installed for $(id -un):"
    echo "  the programs      $prefix/bin/quolivar, $prefix/bin/quolivar-def"
    echo "  the manual pages  $prefix/share/man/man1/quolivar.1.gz, quolivar-def.1.gz"
    echo "  bash completion   $completions/quolivar, quolivar-def"
    echo "  the README        $prefix/share/doc/quolivar/"
    case ":$PATH:" in
    *":$prefix/bin:"*)
        echo "setup: quolivar, quolivar-def and their manual pages are ready in this shell" ;;
    *)
        echo "setup: $prefix/bin is not on PATH in this shell; a new login shell has it (Debian's"
        echo "  ~/.profile adds it when it exists), or add it now, for this shell and man too:"
        echo "    export PATH=\"\$HOME/.local/bin:\$PATH\""
        grep -qs '\.local/bin' "$HOME/.profile" "$HOME/.bash_profile" ||
            echo "  (no ~/.profile of yours names it: put that line into ~/.profile)"
        ;;
    esac
}

# Debian's hardening flags for the package's programs.
package_flags() {
    DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"
}

check_format() {
    local files
    mapfile -t files < <(git -C "$root" ls-files '*.cpp' '*.h')
    [ ${#files[@]} -eq 0 ] || (cd "$root" && clang-format --dry-run --Werror "${files[@]}")
}

# The checks of .clang-tidy over the programs' and libraries' sources, with the build's
# compile commands.
check_tidy() {
    echo "setup: clang-tidy"
    # Its count of the warnings it found in system headers, and then hid, is left out.
    git -C "$root" ls-files 'src/*.cpp' 'app/*.cpp' |
        (cd "$root" && xargs -P "$jobs" -n 4 clang-tidy -p build --quiet) \
            2> >(grep -v ' warnings\? generated\.$' >&2)
}

run_tests() {
    check_format
    build build "${main_build_options[@]}" "${with_tests[@]}"
    check_tidy
    (cd "$root/build" && ctest --output-on-failure --no-tests=error -j "$jobs")
    echo "setup: fuzz targets, built with clang"
    build build-fuzz -DQUOLIVAR_WERROR=ON -DQUOLIVAR_FUZZ=ON -DQUOLIVAR_BENCH=OFF \
        -DCMAKE_CXX_COMPILER=clang++
    (cd "$root/build-fuzz" && ctest --output-on-failure --no-tests=error -j "$jobs" -L fuzz)
    echo "setup: every test again under AddressSanitizer and UndefinedBehaviorSanitizer"
    build build-asan -DQUOLIVAR_WERROR=ON -DQUOLIVAR_SANITIZE=ON -DQUOLIVAR_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=Debug
    (cd "$root/build-asan" && ctest --output-on-failure --no-tests=error -j "$jobs")
    echo "setup: the programs alone (no test libraries), installed and packaged"
    build build-package -DQUOLIVAR_WERROR=ON -DBUILD_TESTING=OFF -DQUOLIVAR_BENCH=OFF \
        -DCMAKE_CXX_FLAGS="$(package_flags CPPFLAGS) $(package_flags CXXFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(package_flags LDFLAGS)"
    "$root/packaging/test-package.sh" "$root/build-package"
    echo "setup: a fresh clone as a new user meets it: install, the README's commands, run FILE"
    "$root/packaging/test-first-hour.sh" "$root"
}

case "${1:-run}" in
run)
    install_missing "${run_packages[@]}"
    build_programs
    exec "$root/build/quolivar" "${@:2}"
    ;;
install)
    install_missing "${run_packages[@]}" "${install_packages[@]}"
    build_programs manual_pages package_changelog
    install_for_user
    ;;
test)
    install_missing "${run_packages[@]}" "${install_packages[@]}" "${test_packages[@]}"
    run_tests
    ;;
build)
    install_missing "${run_packages[@]}" "${install_packages[@]}" "${test_packages[@]}"
    build build "${main_build_options[@]}" "${with_tests[@]}"
    ;;
-h | --help | help)
    usage
    ;;
*)
    echo "setup.sh: unknown command \"$1\"" >&2
    usage >&2
    exit 2
    ;;
esac
