#!/usr/bin/env bash
# Installs the Debian packages that building, testing, fuzzing and running the program need.
# Only missing packages are installed, and the package lists are refreshed only then, so a
# second run on a ready machine takes a moment.
set -euo pipefail

packages=(
    # build
    make cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    # ICU's charset detector for CSV files without a byte-order mark
    libicu-dev
    # SVG icons: the module to build with and the image plugin the program loads them with
    qt6-svg-dev libqt6svg6
    # Qt's own texts (standard buttons, file and print dialogs) in the interface language
    qt6-translations-l10n
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # fuzzing: clang with libFuzzer and the sanitizer runtimes of clang 14
    clang libclang-rt-14-dev
    # format check
    clang-format
    # a real window and Japanese glyphs for looking at the program by hand
    xvfb xauth fonts-noto-cjk
    # screenshots of the window under Xvfb
    x11-apps x11-utils imagemagick
    # the Debian package: its dependencies found, Debian's checks, the tests of the unpacked
    # program and of the completion
    dpkg-dev file lintian desktop-file-utils appstream strace bash-completion
)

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
    echo "install-deps: all ${#packages[@]} packages are present"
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

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run_as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${run_as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
