#!/usr/bin/env bash
# Counts the packages each set of scripts/install-deps.sh installs on a bare Debian machine: apt
# simulates the installation against a package database that holds only the essential and
# required packages, apt, and what they depend on, taken from this machine's database. Nothing is
# installed or downloaded; the counts follow this machine's package lists (apt-get update).
#   count-deps.sh [SET...]      (default: run run+cjk test package screenshots ci)
set -euo pipefail

here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The bare machine's database: the stanzas of those packages, as this machine has them.
mapfile -t base < <(awk -v RS= '/\nPriority: required\n/ || /\nEssential: yes\n/ {
    sub(/^Package: /, ""); sub(/\n.*/, ""); print }' /var/lib/dpkg/status)
apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "${base[@]}" apt 2>/dev/null | grep -v '^[ <]' | sort -u \
    >"$work/bare"
keep_bare() {
    awk -v ORS='\n\n' -v list="$work/bare" '
        BEGIN { while ((getline name <list) > 0) bare["Package: " name] = 1; RS = "" }
        { first = $0; sub(/\n.*/, "", first) } first in bare' /var/lib/dpkg/status >"$work/status"
}
keep_bare
# Packages this machine took in beside the base (usrmerge and its helpers) need what a bare
# machine lacks: they go, until apt finds the database whole.
for _ in $(seq 20); do
    broken=$(apt-get -s -o Dir::State::status="$work/status" -o Debug::NoLocking=1 check 2>&1 |
        sed -n 's/^ \([^ ]*\) : .*Depends:.*/\1/p' | sort -u || true)
    [[ -n "$broken" ]] || break
    grep -vxF -f <(printf '%s\n' $broken) "$work/bare" >"$work/bare.new" || true
    mv "$work/bare.new" "$work/bare"
    keep_bare
done

sets=("$@")
((${#sets[@]} > 0)) || sets=(run run+cjk test package screenshots ci)
for set in "${sets[@]}"; do
    IFS=+ read -r -a parts <<<"$set"
    mapfile -t packages < <(bash "$here/install-deps.sh" --list "${parts[@]}")
    count=$(apt-get -s -o Dir::State::status="$work/status" -o Debug::NoLocking=1 \
        install --no-install-recommends "${packages[@]}" 2>/dev/null | grep -c '^Inst ')
    printf '%-12s %3d packages named, %4d installed\n' "$set" "${#packages[@]}" "$count"
done
echo "(on a bare machine of $(grep -c '^Package: ' "$work/status") packages)"
