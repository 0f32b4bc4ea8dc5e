#!/usr/bin/env bash
# Drives brevia-book's bash completion as bash would, word by word, without bash-completion's
# helpers, and checks what it offers.
#   test-completion.sh COMPLETION_FILE
set -uo pipefail

# Once on its own and once over bash-completion's helpers, as a desktop has them.
if [[ "${2:-}" == --with-helpers ]]; then
    shopt -s extglob progcomp
    # shellcheck source=/dev/null
    source /usr/share/bash-completion/bash_completion || exit 1
fi
# shellcheck source=/dev/null
source "$1"
failures=0

# check "expected words" word...: the last word is the one being completed. The words are split
# as bash splits a line, at blanks and at "=".
check() {
    local expected=$1
    shift
    COMP_LINE="brevia-book $*"
    COMP_POINT=${#COMP_LINE}
    COMP_WORDS=(brevia-book)
    local word
    for word in "$@"; do
        if [[ $word == --*=* ]]; then
            COMP_WORDS+=("${word%%=*}" "=")
            [[ -z ${word#*=} ]] || COMP_WORDS+=("${word#*=}")
        else
            COMP_WORDS+=("$word")
        fi
    done
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _brevia_book
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ')
    got=${got% }
    if [[ "$got" != "$expected" ]]; then
        echo "FAIL: brevia-book $*<TAB> offered \"$got\", not \"$expected\"" >&2
        failures=$((failures + 1))
    fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/address.dat" "$work/other.dat"

check "check csv csv-columns dump export join rewrite split" ""
check "dump" d
check "join" --language 1041 j
check "1028 1031 1033 1034 1036 1040 1041" --language ""
check "1041" --language=1041
check "1252 932 950" dump --codepage ""
check "--codepage --help --language --passwords --side" dump --
check "--codepage --help --language" rewrite --
check "all mail pc" dump --side ""
check "pc" dump --side=p
check "$work/address.dat" dump "$work/addr"
check "$work/address.dat" dump --side pc "$work/addr"
check "$work/address.dat $work/other.dat" split "$work/address.dat" "$work/"
check "host ip katakana mail name normalize second" check ""
check "" check name ""
check "" check name --hex ""
check "" dump "$work/address.dat" --side pc "$work/address.dat" ""
check "" unknown ""
check "mail pc" export --side ""
# --utf8 is a switch: the file after it is still the first argument.
check "$work/address.dat" export --utf8 "$work/addr"
check "$work/address.dat" dump --passwords "$work/addr"
check "cp utf16 utf8" csv --encoding ""
check "comma semicolon tab" csv-columns --separator ""
check "semicolon" csv --separator=s

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "completion${2:+ $2}: all checks passed"
