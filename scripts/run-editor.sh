#!/usr/bin/env bash
# Starts the built editor on a book and settings of its own under BUILD_DIR/run, never on the
# machine's shared book or settings. The demo book is copied there the first time.
set -euo pipefail

build_dir=${1:-build}
demo_book=${2:-demo/address.dat}
run_dir=$(realpath -m "$build_dir/run")

mkdir -p "$run_dir/appdata/Halvorn/Brevia" "$run_dir/settings/Halvorn"
book="$run_dir/appdata/Halvorn/Brevia/address.dat"
[[ -f "$book" ]] || cp "$demo_book" "$book"
settings="$run_dir/settings/Halvorn/Brevia.conf"
[[ -f "$settings" ]] || printf 'Language=%s\n' "${BREVIA_RUN_LANGUAGE:-English}" > "$settings"

export BREVIA_OS_VERSION=6
export BREVIA_COMMON_APPDATA="$run_dir/appdata"
export BREVIA_SETTINGS_DIR="$run_dir/settings"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "run-editor: no display; starting offscreen (Ctrl+C ends it)"
    export QT_QPA_PLATFORM=offscreen
fi
echo "run-editor: book $book"
exec "$build_dir/bin/brevia"
