#!/usr/bin/env bash
# Starts the built editor in one edition, on a book and settings of its own under
# BUILD_DIR/run/<language>, never on the machine's shared book or settings:
#   run-editor.sh BUILD_DIR [LANGUAGE [DEMO_BOOK]]
# LANGUAGE is one of English, Japanese, TChinese, German, French, Italian, Spanish (any letter
# case); it picks the code page and the demo book of that edition, which is copied there the first
# time. Ending the editor with Ctrl+C is a normal end.
set -euo pipefail

build_dir=${1:-build}
requested=${2:-English}
repo=$(cd "$(dirname "$0")/.." && pwd)

language=
for name in English Japanese TChinese German French Italian Spanish; do
    if [[ "${requested,,}" == "${name,,}" ]]; then
        language=$name
    fi
done
if [[ -z "$language" ]]; then
    echo "run-editor: unknown language '$requested'; one of English, Japanese, TChinese," \
        "German, French, Italian, Spanish" >&2
    exit 2
fi
case $language in
    Japanese) code_page=932 demo=demo/address.ja.dat ;;
    TChinese) code_page=950 demo=demo/address.zh_TW.dat ;;
    *) code_page=1252 demo=demo/address.dat ;;
esac
demo_book=${3:-$repo/$demo}

run_dir=$(realpath -m "$build_dir/run/$language")
mkdir -p "$run_dir/appdata/Halvorn/Brevia" "$run_dir/settings/Halvorn"
book="$run_dir/appdata/Halvorn/Brevia/address.dat"
[[ -f "$book" ]] || cp "$demo_book" "$book"
# Written every time, so that the language asked for is the one that starts.
printf 'Language=%s\nCodePage=%s\n' "$language" "$code_page" > "$run_dir/settings/Halvorn/Brevia.conf"

export BREVIA_OS_VERSION=6
export BREVIA_COMMON_APPDATA="$run_dir/appdata"
export BREVIA_SETTINGS_DIR="$run_dir/settings"

# Without a login session there is no runtime folder: a private one of the run's, as the session
# would give (the user's alone), keeps Qt from guessing one in /tmp and saying so.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    export XDG_RUNTIME_DIR
    XDG_RUNTIME_DIR=$(realpath -m "$build_dir/run/runtime")
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
    chmod 0700 "$XDG_RUNTIME_DIR"
fi

offscreen=0
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "run-editor: no display; starting offscreen, nothing is shown (xvfb-run make run or a" \
        "desktop session shows the window; Ctrl+C ends it)"
    export QT_QPA_PLATFORM=offscreen
fi
[[ "${QT_QPA_PLATFORM:-}" != offscreen ]] || offscreen=1
echo "run-editor: $language edition (code page $code_page), book $book"

# On a terminal the editor runs as a job of its own, so that Ctrl+C reaches the editor alone and
# not make, which would report it as a failure. Without a trap of its own, or with the editor in a
# list, bash would end as if interrupted itself; the editor keeps the default handling.
if [[ -t 0 ]]; then
    set -m
fi
trap : INT
set +e
if ((offscreen)); then
    # The offscreen platform cannot size a window to its hints and says so, without a logging
    # category, whenever a window is laid out: that one line goes, every other message stays.
    "$build_dir/bin/brevia" 2> >(grep -vxF --line-buffered \
        'This plugin does not support propagateSizeHints()' >&2)
else
    "$build_dir/bin/brevia"
fi
status=$?
set -e
if ((status == 128 + 2)); then
    echo "run-editor: ended with Ctrl+C"
    status=0
fi
exit "$status"
