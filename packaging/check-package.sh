#!/usr/bin/env bash
# Checks the Debian package that `make package` left in BUILD_DIR: Debian's own checks (lintian,
# desktop-file-validate, appstreamcli), then the package unpacked into a root of its own, never
# installed: its files and their modes, brevia-book and the editor run from the unpacked prefix,
# the completion, and the maintainer scripts against roots of their own.
#   check-package.sh BUILD_DIR
set -euo pipefail

build_dir=${1:-build}
here=$(dirname "$(realpath "$0")")
shopt -s nullglob
debs=("$build_dir"/brevia_*.deb)
if ((${#debs[@]} != 1)); then
    echo "check-package: expected one brevia_*.deb in $build_dir, found ${#debs[@]}" >&2
    exit 1
fi
deb=${debs[0]}
work=$(mktemp -d)
editor=""
cleanup() {
    [[ -z "$editor" ]] || pkill -P "$editor" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
step() {
    printf '\n---- %s ----\n' "$*"
}

step "lintian $(basename "$deb")"
# Every tag is listed; only errors fail. The tags the package answers for stay answered.
lintian --fail-on error --display-info "$deb" >"$work/lintian" 2>&1 || fail "lintian reported errors"
grep -v '^running with root privileges' "$work/lintian" || true
for tag in binary-has-unneeded-section package-contains-documentation-outside-usr-share-doc \
    hardening-no-fortify-functions; do
    ! grep -q ": $tag " "$work/lintian" || fail "lintian: $tag"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$work/control"

step "desktop entry and AppStream data"
desktop-file-validate "$root/usr/share/applications/brevia.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/brevia.metainfo.xml" || fail "metainfo"

step "files and modes"
expected=$(
    cat <<'LIST'
-rwxr-xr-x root/root ./usr/bin/brevia
-rwxr-xr-x root/root ./usr/bin/brevia-book
-rw-r--r-- root/root ./usr/share/applications/brevia.desktop
-rw-r--r-- root/root ./usr/share/bash-completion/completions/brevia-book
-rw-r--r-- root/root ./usr/share/brevia/BrevMsg
-rw-r--r-- root/root ./usr/share/brevia/demo/address.dat
-rw-r--r-- root/root ./usr/share/brevia/demo/address.ja.dat
-rw-r--r-- root/root ./usr/share/brevia/demo/address.zh_TW.dat
-rw-r--r-- root/root ./usr/share/brevia/help/help.css
-rw-r--r-- root/root ./usr/share/brevia/help/index.de.html
-rw-r--r-- root/root ./usr/share/brevia/help/index.es.html
-rw-r--r-- root/root ./usr/share/brevia/help/index.fr.html
-rw-r--r-- root/root ./usr/share/brevia/help/index.html
-rw-r--r-- root/root ./usr/share/brevia/help/index.it.html
-rw-r--r-- root/root ./usr/share/brevia/help/index.ja.html
-rw-r--r-- root/root ./usr/share/brevia/help/index.zh_TW.html
-rw-r--r-- root/root ./usr/share/brevia/lang/brevLC.de.txt
-rw-r--r-- root/root ./usr/share/brevia/lang/brevLC.en.txt
-rw-r--r-- root/root ./usr/share/brevia/lang/brevLC.es.txt
-rw-r--r-- root/root ./usr/share/brevia/lang/brevLC.fr.txt
-rw-r--r-- root/root ./usr/share/brevia/lang/brevLC.it.txt
-rw-r--r-- root/root ./usr/share/brevia/lang/brevLC.zh_TW.txt
-rw-r--r-- root/root ./usr/share/doc/brevia/changelog.Debian.gz
-rw-r--r-- root/root ./usr/share/doc/brevia/copyright
-rw-r--r-- root/root ./usr/share/doc/brevia/examples/Brevia.conf
-rw-r--r-- root/root ./usr/share/icons/hicolor/48x48/apps/brevia.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/brevia.svg
-rw-r--r-- root/root ./usr/share/lintian/overrides/brevia
-rw-r--r-- root/root ./usr/share/man/man1/brevia-book.1.gz
-rw-r--r-- root/root ./usr/share/man/man1/brevia.1.gz
-rw-r--r-- root/root ./usr/share/metainfo/brevia.metainfo.xml
LIST
)
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ { print $1, $2, $6 }' <<<"$listing" | LC_ALL=C sort -k3)
if [[ "$files" != "$(LC_ALL=C sort -k3 <<<"$expected")" ]]; then
    fail "the package's files differ from the list:"
    diff <(LC_ALL=C sort -k3 <<<"$expected") <(echo "$files") >&2 || true
fi
odd_dirs=$(awk '$1 ~ /^d/ && ($1 != "drwxr-xr-x" || $2 != "root/root")' <<<"$listing")
[[ -z "$odd_dirs" ]] || fail "folders not root:root 0755: $odd_dirs"
# No conffile: the settings are the administrator's to write, and the example only shows them.
[[ ! -e "$work/control/conffiles" ]] || fail "conffiles: $(cat "$work/control/conffiles")"
[[ "$(stat -c '%a' "$work/control/preinst" "$work/control/postinst" "$work/control/postrm" |
    sort -u)" == 755 ]] || fail "maintainer scripts are not 0755"
example=$root/usr/share/doc/brevia/examples/Brevia.conf
grep -Eq '^Language=' "$example" || fail "the example sets no language"
# The fortified functions where the tool formats text, and the compiler's notes stripped.
readelf --dyn-syms -W "$root/usr/bin/brevia-book" | grep -q '_chk@' ||
    fail "brevia-book calls none of the fortified functions"
for program in brevia brevia-book; do
    if readelf -S -W "$root/usr/bin/$program" | grep -q ' \.comment '; then
        fail "$program keeps its .comment section"
    fi
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6core6 libqt6svg6 libicu72 qt6-qpa-plugins passwd; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
[[ "$(dpkg-deb -f "$deb" Recommends)" == *fonts-noto-cjk* ]] || fail "Recommends lacks fonts-noto-cjk"

step "brevia-book from the unpacked prefix"
book=$root/usr/bin/brevia-book
"$book" --help | grep -q '^  dump ' || fail "brevia-book --help lists no dump"
dump=$("$book" dump "$root/usr/share/brevia/demo/address.dat") || fail "dump of the demo book failed"
[[ "$dump" == *'"Reception"'* ]] || fail "dump of the demo book lacks its first entry"
bash "$here/test-completion.sh" "$root/usr/share/bash-completion/completions/brevia-book" ||
    fail "completion"

step "the editor from the unpacked prefix, offscreen"
# A book, settings, lock and shared memory of its own; no settings file, so the locale (C) gives
# English. The trace shows which catalogue and language file the editor opened.
mkdir -p "$work/appdata/Halvorn/Brevia" "$work/settings" "$work/run" "$work/home"
chmod 0700 "$work/run"
cp "$root/usr/share/brevia/demo/address.dat" "$work/appdata/Halvorn/Brevia/"
env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_RUNTIME_DIR="$work/run" LANG=C QT_QPA_PLATFORM=offscreen BREVIA_OS_VERSION=6 \
    BREVIA_COMMON_APPDATA="$work/appdata" BREVIA_SETTINGS_DIR="$work/settings" \
    BREVIA_RUNTIME_DIR="$work/run" BREVIA_SHM_PREFIX="check-package-$$-" \
    strace -f -qq -e trace=openat -o "$work/trace" "$root/usr/bin/brevia" \
    >"$work/editor.log" 2>&1 &
editor=$!
sleep 3
# The editor is strace's child; ending it ends the trace.
program=$(pgrep -P "$editor" || true)
if [[ -n "$program" ]] && kill -0 "$program" 2>/dev/null; then
    ls "$work/appdata/Halvorn/Brevia" | grep -q '^~UAM' || fail "the editor made no working copies"
    kill "$program"
    wait "$editor" 2>/dev/null || true
else
    wait "$editor" || true
    fail "the editor ended within 3 seconds: $(cat "$work/editor.log")"
fi
editor=""
# English, the locale's language, takes its language file from lang/.
for file in BrevMsg lang/brevLC.en.txt; do
    grep -Eq "\"$root/usr/share/brevia/$file\", O_RDONLY[^)]*\) = [0-9]+" "$work/trace" ||
        fail "the editor did not open $file under its prefix"
done

step "maintainer scripts of the package"
bash "$here/test-maintainer-scripts.sh" "$work/control" || fail "maintainer scripts"

if ((failures > 0)); then
    echo "check-package: $failures check(s) failed" >&2
    exit 1
fi
echo "check-package: $(basename "$deb") passed"
