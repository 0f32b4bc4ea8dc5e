#!/usr/bin/env bash
# Fails when a source file includes a layer it may not use. The layer order is written here once;
# docs/architecture.md explains it. Runs in CI (.ci/run) and as the CTest test layer_includes.
set -euo pipefail
cd "$(dirname "$0")/.."

# The interface layers, lowest first: each may include itself and the layers before it.
order=(platform validate book framework ui app editors view program)
# Programs beside the interface, with what each may include.
declare -A beside=(
    [cli]="platform validate book cli"
    [bench]="platform validate book framework ui editors bench"
    [fuzz]="platform validate book fuzz"
    [tools]="platform tools"
)
# Sources of these layers reach the main window only through ui/: they never include app/.
declare -A never=([editors]="app" [view]="app")
# Test folders follow the layer they test; the shared helpers (tests/support) serve every level.
declare -A test_layer=(
    [platform]=platform [platform_services]=platform [resources]=platform [validate]=validate
    [book]=book [cli]=cli [framework]=framework [ui]=ui [editors]=editors [app]=app [view]=view
    [view_edit]=view [view_files]=view [support]=program [run_editor]=program
)
# Single files allowed an include above their layer, with the reason.
declare -A exceptions=(
    # The view's printing, driven through the main window's test fixture.
    ["tests/app/PrintListTest.cpp view"]=1
    # The list benchmark times the view's own load and sort, so it drives the view as a test does.
    ["bench/view_bench.cpp view"]=1
    # The book benchmark times the tool's dump in process, as the shell runs it.
    ["bench/book_bench.cpp cli"]=1
)

allowed_for() {  # layer -> the layers it may include, space-separated
    local layer=$1
    if [[ -n ${beside[$layer]:-} ]]; then
        echo "${beside[$layer]}"
        return
    fi
    local out=""
    for l in "${order[@]}"; do
        out+="$l "
        [[ $l == "$layer" ]] && break
    done
    echo "$out"
}

known=" ${order[*]} ${!beside[*]} "
failures=0
while IFS= read -r file; do
    top=${file%%/*}
    is_test=0
    if [[ $top == tests ]]; then
        rest=${file#tests/}
        folder=${rest%%/*}
        layer=${test_layer[$folder]:-}
        is_test=1
        [[ -z $layer ]] && { echo "$file: test folder '$folder' has no layer" >&2; failures=1; continue; }
    else
        layer=$top
        [[ $known == *" $layer "* ]] || continue
    fi
    allowed=" $(allowed_for "$layer") "
    while IFS= read -r included; do
        target=${included%%/*}
        [[ $included == */* ]] || continue
        [[ $known == *" $target "* ]] || continue  # a test helper folder or a generated header
        if [[ $allowed != *" $target "* ]] ||
            { [[ $is_test == 0 ]] && [[ " ${never[$layer]:-} " == *" $target "* ]]; }; then
            [[ -n ${exceptions["$file $target"]:-} ]] && continue
            echo "$file: layer $layer includes \"$included\"" >&2
            failures=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(bash scripts/source-files.sh)

if [[ $failures != 0 ]]; then
    echo "layer check failed: see docs/architecture.md for what each layer may use" >&2
    exit 1
fi
echo "layer check passed"
