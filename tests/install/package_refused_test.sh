#!/usr/bin/env bash
# CPack makes no Debian package that would name no dependencies: without dpkg-shlibdeps it
# stops before packing and names the Debian package to install, and where dpkg-shlibdeps
# finds no library it removes the package it made and fails. Packs the build into a
# temporary folder, with the commands of this system but for dpkg-shlibdeps.
#
#   package_refused_test.sh BUILD_DIR
set -euo pipefail

build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "package_refused_test: $*" >&2
    exit 1
}

# Every command found in PATH, but dpkg-shlibdeps.
commands=$work/commands
mkdir "$commands"
IFS=: read -r -a dirs <<<"$PATH"
for dir in "${dirs[@]}"; do
    for command in "$dir"/*; do
        name=${command##*/}
        [ "$name" != dpkg-shlibdeps ] && [ -x "$command" ] && [ ! -e "$commands/$name" ] &&
            ln -s "$command" "$commands/$name"
    done
done
# One that finds nothing, as on programs linked with no shared library.
finds_nothing=$work/finds-nothing
mkdir "$finds_nothing"
printf '#!/bin/sh\necho "shlibs:Depends="\n' >"$finds_nothing/dpkg-shlibdeps"
chmod +x "$finds_nothing/dpkg-shlibdeps"

# case NAME PATH EXPECTED: cpack with that PATH must fail, say EXPECTED and leave no package.
case_() {
    local name=$1 path=$2 expected=$3 status=0
    local out=$work/$name
    PATH=$path cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out.log" 2>&1 ||
        status=$?
    [ "$status" -ne 0 ] || fail "$name: cpack made a package: $(tail -n 5 "$out.log")"
    # CMake wraps its messages: the words, whatever the lines.
    tr -s ' \n' '  ' <"$out.log" | grep -qF -- "$expected" || fail "$name: cpack did not say \"$expected\": $(cat "$out.log")"
    if ls "$out"/*.deb >/dev/null 2>&1; then
        fail "$name: a package was left: $(ls "$out"/*.deb)"
    fi
}
case_ no-dpkg-shlibdeps "$commands" \
    "dpkg-shlibdeps is not installed, and without it the package would name no dependencies: install the Debian package dpkg-dev"
case_ no-dependency-found "$finds_nothing:$commands" \
    "dpkg-shlibdeps found no library that the programs depend on"
echo "package_refused_test: passed"
