#!/usr/bin/env bash
# Makes the Debian package of a built tree and checks it as a Debian packager does: its
# contents, lintian with every level of remark (the few remarks it is told to accept are in
# src/app/package/lintian-overrides, each with its reason), the hardening of both programs,
# the desktop entry and the metadata, the metadata as a software centre's catalogue takes it
# (appstreamcli compose), and the manual pages as installed.
# Exits non-zero on any failure.
#
#   scripts/check-package.sh [build dir]        (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "check-package: $*" >&2
    exit 1
}

rm -f "$build"/vantorcl_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/vantorcl_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/vantorcl ./usr/bin/vantorcl-check ./usr/lib/vantorcl/vantorcl \
         ./usr/lib/vantorcl/romdb.dat \
         ./usr/lib/vantorcl/rominfo.dat ./usr/lib/vantorcl/vantorcl.ini; do
    grep -q -- " $f" <<<"$contents" || fail "$deb lacks $f"
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/vantorcl |
    grep -xF "installed='/usr/lib/vantorcl'" >/dev/null ||
    fail "$deb: usr/bin/vantorcl is not the launcher of /usr/lib/vantorcl"

lintian --pedantic --display-info --display-experimental \
    --fail-on error,warning,info,pedantic,experimental "$deb"

unpacked=$work/tree
dpkg-deb -x "$deb" "$unpacked"
programs=("$unpacked/usr/lib/vantorcl/vantorcl" "$unpacked/usr/bin/vantorcl-check")
# Two marks cannot show in the programs, so the compile commands of the build the package was
# made from show them instead. A fortified build leaves none where every copy has a size known
# only at run time. A program is marked for control-flow protection only when every object it
# is linked from is, and Debian 12's C start files (crt1.o, crti.o, crtn.o) are not, so no
# program of Debian 12 carries that mark; our own code has its landing marks (endbr64) all
# the same.
hardening-check --nocfprotection --nofortify "${programs[@]}"
unhardened=$(awk '/"command"/ && !(/-D_FORTIFY_SOURCE=2/ && /-O2/ && /-fstack-clash-protection/ &&
                                  /-fcf-protection/)' "$build"/compile_commands.json)
[ -z "$unhardened" ] ||
    fail "compiled without -D_FORTIFY_SOURCE=2, -fstack-clash-protection or -fcf-protection: $unhardened"
for program in "${programs[@]}"; do
    marks=$(objdump -d --no-show-raw-insn "$program" | grep -c $'\tendbr64' || true)
    [ "$marks" -gt 0 ] ||
        fail "$program has no landing marks for indirect branches (endbr64)"
done
for program in "${programs[@]}"; do
    sections=$(readelf -S -W "$program")
    if grep -qE ' \.(comment|debug_[a-z]+|symtab) ' <<<"$sections"; then
        fail "$program is not stripped"
    fi
done

appstreamcli validate --pedantic --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop

# A software centre lists only what its catalogue holds: the compose run drops a component
# whose icon it cannot take (an icon of 64 x 64 pixels at least), and says why.
id=$(basename "$unpacked"/usr/share/metainfo/*.metainfo.xml .metainfo.xml)
(cd "$work" && appstreamcli compose --no-net --no-color --origin=vantorcl \
    --result-root="$work/catalogue" --hints-dir="$work/hints" "$unpacked") ||
    fail "appstreamcli compose found faults (above)"
catalogue=$(zcat "$work"/catalogue/usr/share/swcatalog/xml/vantorcl.xml.gz)
grep -qF "<id>$id</id>" <<<"$catalogue" || fail "the catalogue lacks $id: $catalogue"
for size in 64x64 128x128; do
    grep -qE "<icon type=\"cached\" width=\"${size%x*}\" height=\"${size#*x}\">" <<<"$catalogue" ||
        fail "the catalogue has no ${size} icon of $id: $catalogue"
done

for page in "$unpacked"/usr/share/man/man1/*.1.gz; do
    said=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$said" ] || fail "man -l $page: $said"
done
echo "package: $deb ($(dpkg-deb -f "$deb" Depends))"
