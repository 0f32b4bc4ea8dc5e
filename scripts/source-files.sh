#!/usr/bin/env bash
# Prints our C++ sources and headers, one a line: in a git work tree every tracked or new file
# that .gitignore does not exclude, elsewhere every file outside build folders.
set -euo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
        while IFS= read -r file; do
            [[ -f "$file" ]] && printf '%s\n' "$file"
        done
else
    find . \( -name .git -o -name CMakeFiles -o -path './build*' \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||'
fi | LC_ALL=C sort
