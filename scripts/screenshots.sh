#!/usr/bin/env bash
# Makes the README's screenshots of the main window from the built editor under Xvfb: the mail
# side of each edition's demo book in English, Japanese and Traditional Chinese.
#   scripts/screenshots.sh [BUILD_DIR]     (after `make build`; installs Xvfb and ImageMagick)
# The pictures go to docs/screenshot-<language>.png. Nothing outside a temp folder is touched.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath "${1:-$repo/build}")

if [[ "${BREVIA_SCREENSHOTS_IN_XVFB:-}" != 1 ]]; then
    bash "$repo/scripts/install-deps.sh" screenshots
    export BREVIA_SCREENSHOTS_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build_dir"
fi

work=$(mktemp -d)
editor=
cleanup() {
    if [[ -n "$editor" ]]; then
        kill "$editor" 2>/dev/null || true
        wait "$editor" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# language, code page, demo book, the title the window has in that language
editions=(
    "English 1252 address.dat Address Book"
    "Japanese 932 address.ja.dat Brevia Scanner  "
    "TChinese 950 address.zh_TW.dat Address Book"
)
for edition in "${editions[@]}"; do
    read -r language code_page demo title <<<"$edition"
    [[ "$language" == Japanese ]] && title="Brevia Scanner  "
    run="$work/$language"
    mkdir -p "$run/appdata/Halvorn/Brevia" "$run/settings/Halvorn" "$run/runtime"
    cp "$repo/demo/$demo" "$run/appdata/Halvorn/Brevia/address.dat"
    printf 'Language=%s\nCodePage=%s\n' "$language" "$code_page" >"$run/settings/Halvorn/Brevia.conf"

    BREVIA_OS_VERSION=6 BREVIA_COMMON_APPDATA="$run/appdata" BREVIA_SETTINGS_DIR="$run/settings" \
        BREVIA_RUNTIME_DIR="$run/runtime" BREVIA_SHM_PREFIX="brevia-shots-$$-" \
        LC_ALL=C.UTF-8 "$build_dir/bin/brevia" >"$run/editor.log" 2>&1 &
    editor=$!

    # The window is there once it can be found by its title; a moment more lets it paint.
    shot="$repo/docs/screenshot-${language,,}.png"
    window=
    for _ in $(seq 100); do
        window=$(xwininfo -name "$title" 2>/dev/null | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p' || true)
        [[ -n "$window" ]] && break
        sleep 0.1
    done
    if [[ -z "$window" ]]; then
        echo "screenshots: no window \"$title\" for $language; the editor said:" >&2
        cat "$run/editor.log" >&2
        exit 1
    fi
    sleep 1
    import -window "$window" "$shot"
    echo "screenshots: $shot"
    kill "$editor"
    wait "$editor" 2>/dev/null || true
    editor=
done
