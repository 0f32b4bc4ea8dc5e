#!/usr/bin/env bash
# Runs the package's preinst, postinst and postrm against roots of their own (DPKG_ROOT), never
# against the machine's groups, /etc or /var/lib, and checks the book's folder and the settings
# they leave.
#   test-maintainer-scripts.sh FOLDER_WITH_THE_MAINTAINER_SCRIPTS
# Needs root (the folder is given to root and the group); skipped (77) otherwise.
set -euo pipefail

scripts=$(realpath "$1")
if ((EUID != 0)); then
    echo "skipped: the maintainer scripts run as root"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# What the machine has, to show afterwards that no case touched it.
machine_before=$(cat /etc/group /etc/gshadow 2>/dev/null | md5sum)
machine_folder_before=$(stat -c '%a %U:%G' /var/lib/Halvorn/Brevia 2>/dev/null || echo none)
machine_settings() {
    find /etc/xdg/Halvorn -printf '%p %s %T@\n' 2>/dev/null | sort || true
}
machine_settings_before=$(machine_settings)

# A root with the group files groupadd needs and an empty /var/lib.
new_root() {
    local root=$work/$1
    mkdir -p "$root/etc" "$root/var/lib"
    printf 'root:x:0:\n' >"$root/etc/group"
    printf 'root:*::\n' >"$root/etc/gshadow"
    printf 'root:x:0:0:root:/root:/bin/sh\n' >"$root/etc/passwd"
    chmod 0640 "$root/etc/gshadow"
    echo "$root"
}

# run ROOT sh SCRIPT ARGS...: as dpkg runs a maintainer script, with the names it hands on.
run() {
    local root=$1
    shift
    DPKG_ROOT=$root DPKG_MAINTSCRIPT_PACKAGE=brevia DPKG_MAINTSCRIPT_NAME=$(basename "$2") "$@"
}

folder_state() {
    stat -c '%a %u %g %F' "$1/var/lib/Halvorn/Brevia" 2>/dev/null || echo missing
}

scan_gid() {
    sed -n 's/^scan:[^:]*:\([0-9]*\):.*/\1/p' "$1/etc/group"
}

# postinst on a fresh machine: the group, and the folder root:scan 2775 under a root:root 0755 one.
root=$(new_root fresh)
run "$root" sh "$scripts/postinst" configure || fail "postinst configure failed"
gid=$(scan_gid "$root")
[[ -n "$gid" ]] || fail "postinst made no group scan"
[[ "$(folder_state "$root")" == "2775 0 $gid directory" ]] ||
    fail "fresh folder is $(folder_state "$root"), not 2775 root:scan"
[[ "$(stat -c '%a %u %g' "$root/var/lib/Halvorn")" == "755 0 0" ]] ||
    fail "parent folder is $(stat -c '%a %u %g' "$root/var/lib/Halvorn")"

# Again, as on an upgrade: the group is not made twice, and the folder, its mode as the
# administrator set it and its book stay as they are.
printf '// This is Halvorn Brevia Utility Data.\r\n[MAIL_ADDR]=1,1,Desk,desk@example.com,\r\n' \
    >"$root/var/lib/Halvorn/Brevia/address.dat"
chmod 2770 "$root/var/lib/Halvorn/Brevia"
book_sum=$(md5sum <"$root/var/lib/Halvorn/Brevia/address.dat")
run "$root" sh "$scripts/postinst" configure || fail "second postinst configure failed"
[[ "$(grep -c '^scan:' "$root/etc/group")" == 1 ]] || fail "group scan made twice"
[[ "$(folder_state "$root")" == "2770 0 $gid directory" ]] ||
    fail "upgrade changed the folder to $(folder_state "$root")"
[[ "$(md5sum <"$root/var/lib/Halvorn/Brevia/address.dat")" == "$book_sum" ]] ||
    fail "upgrade changed the book"

# A group that is there already is used as it is.
root=$(new_root group)
printf 'scan:x:4242:alice\n' >>"$root/etc/group"
run "$root" sh "$scripts/postinst" configure || fail "postinst with an existing group failed"
[[ "$(folder_state "$root")" == "2775 0 4242 directory" ]] ||
    fail "existing group: folder is $(folder_state "$root")"

# A link in the folder's place is not followed: postinst fails and the target stays untouched.
root=$(new_root link)
mkdir -p "$root/var/lib/Halvorn" "$work/elsewhere"
ln -s "$work/elsewhere" "$root/var/lib/Halvorn/Brevia"
target_before=$(stat -c '%a %u %g' "$work/elsewhere")
if run "$root" sh "$scripts/postinst" configure 2>/dev/null; then
    fail "postinst accepted a link as the book's folder"
fi
[[ "$(stat -c '%a %u %g' "$work/elsewhere")" == "$target_before" ]] ||
    fail "postinst changed the link's target"

# A parent folder that others may write is refused too.
root=$(new_root open-parent)
mkdir -p "$root/var/lib/Halvorn"
chmod 0777 "$root/var/lib/Halvorn"
if run "$root" sh "$scripts/postinst" configure 2>/dev/null; then
    fail "postinst accepted a parent folder everyone may write"
fi
[[ ! -e "$root/var/lib/Halvorn/Brevia" ]] || fail "postinst made the folder under an open parent"

# postrm: purge removes the folder only with an empty book; a book with entries stays and the
# purge says where; anything else in the folder stays; remove alone keeps everything.
purge_case() {
    local name=$1 book=$2 extra=$3 expect_folder=$4 expect_message=$5
    local root output
    root=$(new_root "purge-$name")
    run "$root" sh "$scripts/postinst" configure || fail "$name: postinst failed"
    local folder=$root/var/lib/Halvorn/Brevia
    [[ "$book" == "-" ]] || printf '%b' "$book" >"$folder/address.dat"
    [[ -z "$extra" ]] || printf 'copy\r\n' >"$folder/$extra"
    output=$(run "$root" sh "$scripts/postrm" remove) || fail "$name: postrm remove failed"
    [[ -d "$folder" ]] || fail "$name: remove took the folder"
    output=$(run "$root" sh "$scripts/postrm" purge) || fail "$name: postrm purge failed"
    if [[ "$expect_folder" == kept ]]; then
        [[ -d "$folder" ]] || fail "$name: purge removed the folder"
    else
        [[ ! -e "$folder" && ! -e "$root/var/lib/Halvorn" ]] || fail "$name: purge left the folder"
    fi
    if [[ "$book" != "-" && "$expect_message" == *"holds entries"* ]]; then
        [[ -f "$folder/address.dat" ]] || fail "$name: purge removed a book with entries"
    fi
    [[ "$output" == *"$expect_message"* ]] ||
        fail "$name: purge said \"$output\", not \"$expect_message\""
}
header='// This is Halvorn Brevia Utility Data.\r\n'
purge_case "no book" - "" removed ""
purge_case "empty book" "$header" "" removed ""
purge_case "empty Japanese book" '// This is Halvorn Brevia Utility Data.(v103)\r\n[VERSION]=103\r\n\r\n' \
    "" removed ""
purge_case "book with a mail entry" "${header}[MAIL_ADDR]=1,1,Desk,desk@example.com,\r\n" "" \
    kept "address book $work/purge-book with a mail entry/var/lib/Halvorn/Brevia/address.dat holds entries"
purge_case "book with only a group member" "${header}[PC_ADDR_GM]=6,1,a,b,1" "" kept \
    "holds entries"
purge_case "book with a line the reader would skip" "${header}garbage" "" kept "holds entries"
purge_case "empty book and a working copy" "$header" '~UAM1234.tmp' kept "is not empty and was kept"
# The lock the editor leaves in the folder is its own and goes with the program.
purge_case "empty book and the editing lock" "$header" '.brevia-edit.lock' removed ""
purge_case "no book and the editing lock" - '.brevia-edit.lock' removed ""
purge_case "book with a mail entry and the editing lock" \
    "${header}[MAIL_ADDR]=1,1,Desk,desk@example.com,\r\n" '.brevia-edit.lock' kept "holds entries"

# A link in the book's place is kept, whatever it points at.
root=$(new_root purge-link)
run "$root" sh "$scripts/postinst" configure || fail "link book: postinst failed"
printf '%b' "${header}" >"$work/target.dat"
ln -s "$work/target.dat" "$root/var/lib/Halvorn/Brevia/address.dat"
output=$(run "$root" sh "$scripts/postrm" purge) || fail "link book: postrm purge failed"
[[ -L "$root/var/lib/Halvorn/Brevia/address.dat" && -f "$work/target.dat" ]] ||
    fail "link book: purge removed the link or its target"
[[ "$output" == *"not a plain file"* ]] || fail "link book: purge said \"$output\""

# A link in the lock's place is not the editor's: it stays, and so does the folder.
root=$(new_root purge-lock-link)
run "$root" sh "$scripts/postinst" configure || fail "lock link: postinst failed"
printf 'keep\n' >"$work/lock-target"
ln -s "$work/lock-target" "$root/var/lib/Halvorn/Brevia/.brevia-edit.lock"
output=$(run "$root" sh "$scripts/postrm" purge) || fail "lock link: postrm purge failed"
[[ -L "$root/var/lib/Halvorn/Brevia/.brevia-edit.lock" && -f "$work/lock-target" ]] ||
    fail "lock link: purge removed the link or its target"

# A pipe in the book's place is neither read (which would hang) nor removed.
root=$(new_root purge-fifo)
run "$root" sh "$scripts/postinst" configure || fail "pipe book: postinst failed"
mkfifo "$root/var/lib/Halvorn/Brevia/address.dat"
output=$(timeout 10 env DPKG_ROOT="$root" DPKG_MAINTSCRIPT_PACKAGE=brevia \
    DPKG_MAINTSCRIPT_NAME=postrm sh "$scripts/postrm" purge) ||
    fail "pipe book: postrm purge failed or hung"
[[ -p "$root/var/lib/Halvorn/Brevia/address.dat" ]] || fail "pipe book: purge removed it"
[[ "$output" == *"not a plain file"* ]] || fail "pipe book: purge said \"$output\""

# The snapshots of the book go with the book and only with it, plain files only.
snapshot=address-20270103T042600Z-alice.dat
snapshot_root() {
    local root
    root=$(new_root "$1")
    run "$root" sh "$scripts/postinst" configure || fail "$1: postinst failed"
    mkdir "$root/var/lib/Halvorn/Brevia/snapshots"
    printf '%b' "${header}[MAIL_ADDR]=1,1,Desk,desk@example.com,\r\n" \
        >"$root/var/lib/Halvorn/Brevia/snapshots/$snapshot"
    printf '%b' "$header" >"$root/var/lib/Halvorn/Brevia/snapshots/address-20270102T080000Z-bob.dat"
    echo "$root"
}
root=$(snapshot_root snapshots-empty-book)
printf '%b' "$header" >"$root/var/lib/Halvorn/Brevia/address.dat"
output=$(run "$root" sh "$scripts/postrm" purge) || fail "snapshots, empty book: purge failed"
[[ ! -e "$root/var/lib/Halvorn" ]] || fail "snapshots, empty book: purge left $(find "$root/var/lib")"

for case in "book with entries" "no book"; do
    root=$(snapshot_root "snapshots-${case// /-}")
    [[ "$case" == "no book" ]] ||
        printf '%b' "${header}[MAIL_ADDR]=1,1,Desk,desk@example.com,\r\n" \
            >"$root/var/lib/Halvorn/Brevia/address.dat"
    output=$(run "$root" sh "$scripts/postrm" purge) || fail "snapshots, $case: purge failed"
    [[ -f "$root/var/lib/Halvorn/Brevia/snapshots/$snapshot" ]] ||
        fail "snapshots, $case: purge removed the snapshots without the book"
done

# A link in the snapshots folder's place, or in a snapshot's, is neither followed nor removed;
# what is not a snapshot stays, and with it the folder.
root=$(new_root snapshots-folder-link)
run "$root" sh "$scripts/postinst" configure || fail "snapshots folder link: postinst failed"
printf '%b' "$header" >"$root/var/lib/Halvorn/Brevia/address.dat"
mkdir -p "$work/other-folder"
printf 'keep\n' >"$work/other-folder/$snapshot"
ln -s "$work/other-folder" "$root/var/lib/Halvorn/Brevia/snapshots"
output=$(run "$root" sh "$scripts/postrm" purge) || fail "snapshots folder link: purge failed"
[[ -L "$root/var/lib/Halvorn/Brevia/snapshots" && -f "$work/other-folder/$snapshot" ]] ||
    fail "snapshots folder link: purge removed the link or went through it"
[[ "$output" == *"is not empty and was kept"* ]] || fail "snapshots folder link: purge said \"$output\""

root=$(snapshot_root snapshots-file-link)
printf '%b' "$header" >"$root/var/lib/Halvorn/Brevia/address.dat"
printf 'keep\n' >"$work/outside.dat"
ln -s "$work/outside.dat" "$root/var/lib/Halvorn/Brevia/snapshots/address-20270101T000000Z-eve.dat"
printf 'notes\n' >"$root/var/lib/Halvorn/Brevia/snapshots/notes.txt"
output=$(run "$root" sh "$scripts/postrm" purge) || fail "snapshot link: purge failed"
[[ -L "$root/var/lib/Halvorn/Brevia/snapshots/address-20270101T000000Z-eve.dat" &&
    -f "$work/outside.dat" ]] || fail "snapshot link: purge removed the link or its target"
[[ -f "$root/var/lib/Halvorn/Brevia/snapshots/notes.txt" ]] || fail "snapshot link: purge removed notes.txt"
[[ ! -e "$root/var/lib/Halvorn/Brevia/snapshots/$snapshot" ]] ||
    fail "snapshot link: purge kept the plain snapshots of the removed book"

# The settings conffile of packages up to 1.30: an upgrade removes it unchanged, and keeps in force
# one the administrator changed. dpkg's database of the root knows the old package's conffile.
settings=etc/xdg/Halvorn/Brevia.conf
old_package_root() {
    local root=$1 contents=$2 shipped_sum
    mkdir -p "$root/etc/xdg/Halvorn" "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    printf '# shipped\n#Language=English\n' >"$root/$settings"
    shipped_sum=$(md5sum <"$root/$settings" | cut -d' ' -f1)
    [[ -z "$contents" ]] || printf '%s' "$contents" >"$root/$settings"
    cat >"$root/var/lib/dpkg/status" <<STATUS
Package: brevia
Status: install ok installed
Maintainer: Brevia maintainers <nobody@invalid>
Architecture: amd64
Version: 1.30
Conffiles:
 /$settings $shipped_sum
Description: the package before

STATUS
    printf '/etc\n/etc/xdg\n/etc/xdg/Halvorn\n/%s\n' "$settings" >"$root/var/lib/dpkg/info/brevia.list"
    touch "$root/var/lib/dpkg/available"
}
upgrade() {
    local root=$1
    run "$root" sh "$scripts/preinst" upgrade 1.30 &&
        run "$root" sh "$scripts/postinst" configure 1.30
}
root=$(new_root upgrade-unchanged)
old_package_root "$root" ""
output=$(upgrade "$root") || fail "upgrade with the shipped settings failed: $output"
[[ ! -e "$root/$settings" ]] || fail "upgrade kept the unchanged settings file"
[[ -z "$(find "$root/etc/xdg/Halvorn" -name 'Brevia.conf.*')" ]] ||
    fail "upgrade left $(find "$root/etc/xdg/Halvorn" -name 'Brevia.conf.*')"

root=$(new_root upgrade-changed)
old_package_root "$root" $'[General]\nLanguage=Japanese\n'
output=$(upgrade "$root") || fail "upgrade with changed settings failed: $output"
[[ "$(cat "$root/$settings" 2>/dev/null)" == $'[General]\nLanguage=Japanese' ]] ||
    fail "upgrade did not keep the administrator's settings in force"
[[ -z "$(find "$root/etc/xdg/Halvorn" -name 'Brevia.conf.*')" ]] ||
    fail "upgrade left $(find "$root/etc/xdg/Halvorn" -name 'Brevia.conf.*')"
[[ "$output" == *"stays in force"* ]] || fail "upgrade with changed settings said \"$output\""

# An upgrade that fails after the preinst puts the file back as it was.
root=$(new_root upgrade-aborted)
old_package_root "$root" ""
before=$(md5sum <"$root/$settings")
run "$root" sh "$scripts/preinst" upgrade 1.30 >/dev/null || fail "preinst upgrade failed"
[[ ! -e "$root/$settings" ]] || fail "preinst left the unchanged settings in place"
run "$root" sh "$scripts/postrm" abort-upgrade 1.30 >/dev/null || fail "postrm abort-upgrade failed"
[[ "$(md5sum <"$root/$settings" 2>/dev/null)" == "$before" ]] || fail "abort-upgrade lost the settings"

# A fresh install and an upgrade from this version leave /etc alone.
root=$(new_root fresh-settings)
run "$root" sh "$scripts/preinst" install >/dev/null || fail "preinst install failed"
run "$root" sh "$scripts/postinst" configure >/dev/null || fail "postinst configure failed"
[[ ! -e "$root/etc/xdg" ]] || fail "a fresh install made $(find "$root/etc/xdg")"
root=$(new_root upgrade-from-this)
mkdir -p "$root/etc/xdg/Halvorn"
printf '[General]\nLanguage=German\n' >"$root/$settings"
run "$root" sh "$scripts/preinst" upgrade 1.30-2 >/dev/null || fail "preinst upgrade 1.30-2 failed"
run "$root" sh "$scripts/postinst" configure 1.30-2 >/dev/null || fail "postinst configure 1.30-2 failed"
[[ "$(cat "$root/$settings")" == $'[General]\nLanguage=German' ]] ||
    fail "an upgrade from this version touched the administrator's settings"

[[ "$(cat /etc/group /etc/gshadow 2>/dev/null | md5sum)" == "$machine_before" ]] ||
    fail "the machine's groups changed"
[[ "$(stat -c '%a %U:%G' /var/lib/Halvorn/Brevia 2>/dev/null || echo none)" == \
    "$machine_folder_before" ]] || fail "the machine's book folder changed"
[[ "$(machine_settings)" == "$machine_settings_before" ]] ||
    fail "the machine's settings folder changed"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "maintainer scripts: all checks passed"
