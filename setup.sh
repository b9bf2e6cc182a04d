#!/usr/bin/env bash
# Installs what is missing from Debian's packages, builds, and then starts the editor
# in the current directory (run: only the two programs are built), runs every test (test), or
# only builds everything (build).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mode="${1:-run}"
jobs="$(nproc)"

packages=(
    g++ cmake ninja-build pkg-config
    libncurses-dev libasound2-dev libvterm-dev libdeflate-dev libacl1-dev libattr1-dev
    libgtest-dev libgmock-dev libbenchmark-dev libfast-float-dev
    clang clang-format clang-tidy libclang-rt-14-dev
    libxml2-dev libpng-dev librsvg2-bin jq
    nlohmann-json3-dev scdoc dpkg-dev lintian
    dialog valgrind man-db
)

install_missing() {
    local missing=() package
    for package in "${packages[@]}"; do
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

# build/ has one configuration for run, test and build, so that none of them makes the others
# configure and compile it anew; run builds only the programs in it, test all the rest.
main_build_options=(-DQUOLIVAR_WERROR=ON)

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
    build build "${main_build_options[@]}"
    check_tidy
    (cd "$root/build" && ctest --output-on-failure -j "$jobs")
    echo "setup: fuzz targets, built with clang"
    build build-fuzz -DQUOLIVAR_WERROR=ON -DQUOLIVAR_FUZZ=ON -DQUOLIVAR_BENCH=OFF \
        -DCMAKE_CXX_COMPILER=clang++
    (cd "$root/build-fuzz" && ctest --output-on-failure -j "$jobs" -L fuzz)
    echo "setup: every test again under AddressSanitizer and UndefinedBehaviorSanitizer"
    build build-asan -DQUOLIVAR_WERROR=ON -DQUOLIVAR_SANITIZE=ON -DQUOLIVAR_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=Debug
    (cd "$root/build-asan" && ctest --output-on-failure -j "$jobs")
    echo "setup: the programs alone (no test libraries), installed and packaged"
    build build-package -DQUOLIVAR_WERROR=ON -DBUILD_TESTING=OFF -DQUOLIVAR_BENCH=OFF \
        -DCMAKE_CXX_FLAGS="$(package_flags CPPFLAGS) $(package_flags CXXFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(package_flags LDFLAGS)"
    "$root/packaging/test-package.sh" "$root/build-package"
}

case "$mode" in
run)
    install_missing
    configure build "${main_build_options[@]}"
    cmake --build "$root/build" -j "$jobs" --target quolivar quolivar-def
    exec "$root/build/quolivar"
    ;;
test)
    install_missing
    run_tests
    ;;
build)
    install_missing
    build build "${main_build_options[@]}"
    ;;
*)
    echo "usage: setup.sh [run|test|build]" >&2
    exit 2
    ;;
esac
