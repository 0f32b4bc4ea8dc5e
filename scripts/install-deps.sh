#!/usr/bin/env bash
# Installs the Debian packages a make target needs, by set:
#   install-deps.sh [--list] [SET...]
#       SET: run, cjk, test, package, screenshots, format, fuzz, ci
# run        building the editor and starting it (`make run`, `make build`)
# cjk        the glyphs of the Japanese and Traditional Chinese editions (`make run` of those)
# test       run, and what the test suite and the benchmarks build with and call (`make test`)
# package    run, and building and checking the Debian package (`make package`, `package-check`)
# screenshots  a real window under Xvfb and pictures of it (scripts/screenshots.sh)
# format     the formatter (`make format`, `make format-check`)
# fuzz       clang with libFuzzer (the fuzz build of .ci/run)
# ci         all of them (.ci/run)
# With no set, every set: one full install, as CI does. --list prints the packages and installs
# nothing. Only missing packages are installed, and the package lists are refreshed only then,
# so a second run on a ready machine takes a moment.
set -euo pipefail

run=(
    make cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    # ICU's charset detector for CSV files without a byte-order mark
    libicu-dev
    # SVG icons: the module to build with and the image plugin the program loads them with
    qt6-svg-dev libqt6svg6
    # Qt's own texts (standard buttons, file and print dialogs) in the interface language
    qt6-translations-l10n
)
cjk=(fonts-noto-cjk)
test=(
    "${run[@]}"
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # the packaging files' own tests: desktop entry, AppStream data, the completion
    desktop-file-utils appstream bash-completion
    # the GUI tests lay out Japanese and Chinese text: in real glyphs, as the operator sees it
    "${cjk[@]}"
)
package=(
    "${run[@]}"
    # the package: its dependencies found, Debian's checks, the tests of the unpacked program and
    # of the completion
    dpkg-dev file lintian desktop-file-utils appstream strace bash-completion
)
screenshots=(
    "${run[@]}" "${cjk[@]}"
    # a real window, found and photographed
    xvfb xauth x11-apps x11-utils imagemagick
)
format=(clang-format)
# clang with libFuzzer and the sanitizer runtimes of clang 14
fuzz=(clang libclang-rt-14-dev)
ci=("${test[@]}" "${package[@]}" "${screenshots[@]}" "${format[@]}" "${fuzz[@]}")

list_only=0
if [[ "${1:-}" == --list ]]; then
    list_only=1
    shift
fi
sets=("$@")
((${#sets[@]} > 0)) || sets=(ci)

wanted=()
for set in "${sets[@]}"; do
    case $set in
        run | cjk | test | package | screenshots | format | fuzz | ci) ;;
        *)
            echo "install-deps: unknown set '$set'; one of run, cjk, test, package," \
                "screenshots, format, fuzz, ci" >&2
            exit 2
            ;;
    esac
    declare -n members=$set
    wanted+=("${members[@]}")
    unset -n members
done
# Each package once, in the order first named.
packages=()
declare -A seen=()
for package in "${wanted[@]}"; do
    if [[ -z "${seen[$package]:-}" ]]; then
        seen[$package]=1
        packages+=("$package")
    fi
done

if ((list_only)); then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

is_installed() {
    [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" == "install ok installed" ]]
}

missing=()
for package in "${packages[@]}"; do
    if ! is_installed "$package"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    echo "install-deps: all ${#packages[@]} packages of ${sets[*]} are present"
    exit 0
fi

run_as_root=()
if ((EUID != 0)); then
    if command -v sudo >/dev/null 2>&1; then
        run_as_root=(sudo)
    else
        echo "install-deps: missing ${missing[*]}; run this script as root or install sudo" >&2
        exit 1
    fi
fi

echo "install-deps: installing for ${sets[*]}: ${missing[*]}"
"${run_as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${run_as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
