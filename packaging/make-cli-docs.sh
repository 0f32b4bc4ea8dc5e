#!/usr/bin/env bash
# Makes brevia-book's manual page and bash completion from their templates, the commands that
# brevia-book --help prints (synopsis and summary) and the list of commands' options and arguments
# (brevia-book.commands).
#
#   make-cli-docs.sh TOOL LIST MAN_TEMPLATE MAN_OUT BASH_TEMPLATE BASH_OUT
#   make-cli-docs.sh --check TOOL LIST    fails when --help and the list name different commands
set -euo pipefail

# "name<TAB>synopsis<TAB>summary" for every command of the usage text.
help_commands() {
    "$1" --help | awk '
        /^Commands:/ { inside = 1; next }
        inside && /^$/ { exit }
        inside && /^  [^ ]/ { sub(/^  /, ""); name = $1; sub(/^[^ ]+ ?/, ""); synopsis = $0; next }
        inside && /^      / { sub(/^ +/, ""); printf "%s\t%s\t%s\n", name, synopsis, $0 }'
}

# "name<TAB>options<TAB>arguments" for every line of the list.
list_commands() {
    awk '!/^[[:space:]]*(#|$)/ { printf "%s\t%s\t%s\n", $1, $2, $3 }' "$1"
}

if [[ "${1:-}" == "--check" ]]; then
    tool=$2 list=$3
    in_help=$(help_commands "$tool" | cut -f1 | LC_ALL=C sort)
    in_list=$(list_commands "$list" | cut -f1 | LC_ALL=C sort)
    if [[ -z "$in_help" ]]; then
        echo "make-cli-docs: $tool --help lists no commands" >&2
        exit 1
    fi
    if [[ "$in_help" != "$in_list" ]]; then
        echo "make-cli-docs: $list and $tool --help name different commands:" >&2
        diff <(echo "$in_help") <(echo "$in_list") | grep '^[<>]' |
            sed -e 's/^</  missing from the list:/' -e 's/^>/  not in --help:/' >&2
        exit 1
    fi
    exit 0
fi

tool=$1 list=$2 man_template=$3 man_out=$4 bash_template=$5 bash_out=$6

# Roff: backslashes and hyphens escaped, a leading dot or quote made harmless.
roff() {
    sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^[.']/\\\\\\&&/"
}

commands_roff=$(help_commands "$tool" | while IFS=$'\t' read -r name synopsis summary; do
    printf '.TP\n.B %s\n%s\n' "$(roff <<<"$name $synopsis")" "$(roff <<<"${summary^}.")"
done)

# The list as bash array entries, in single quotes (the list holds none).
table=$(list_commands "$list" | while IFS=$'\t' read -r name options arguments; do
    printf "    [%s]='%s %s'\n" "$name" "$options" "$arguments"
done)
names=$(list_commands "$list" | cut -f1 | tr '\n' ' ')

substitute() {
    local template=$1 marker=$2 text=$3 out=$4
    MARKER=$marker TEXT=$text awk '$0 == ENVIRON["MARKER"] { print ENVIRON["TEXT"]; next } { print }' \
        "$template" >"$out.new"
    mv "$out.new" "$out"
}

substitute "$man_template" "@COMMANDS@" "$commands_roff" "$man_out"
substitute "$bash_template" "@COMMANDS@" "$(printf '_brevia_book_names="%s"\ndeclare -gA _brevia_book_commands=(\n%s\n)' "${names% }" "$table")" "$bash_out"
