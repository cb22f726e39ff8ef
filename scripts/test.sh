#!/usr/bin/env bash
# Builds everything and runs every test: the format check, the test suite (which also starts
# the program once on a real X server), clang-tidy, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short run of each fuzz target, the core built for Windows
# with its tests under Wine, the whole viewer built for Windows against a Qt made from
# Debian's sources (scripts/build-qt-windows.sh: built once, then taken from its cache) with
# its GUI tests under Wine and its portable zip started on a real display, the install check
# and the Debian package. Every build is a preset of CMakePresets.json. Installs missing
# Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)

scripts/install-deps.sh

step() { printf '\n==== %s\n' "$*"; }

step "format check"
git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

step "build and test"
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

step "clang-tidy"
scripts/tidy.sh build "$jobs"

step "build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

step "fuzz smoke runs"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
scripts/fuzz-smoke.sh build-fuzz "${FUZZ_SECONDS:-60}"

# Wine prefixes of this run's own, gone with it (whether the Windows tests pass or not).
export VANTORCL_WINE_PREFIXES
VANTORCL_WINE_PREFIXES=$(mktemp -d)
end_wine() {
    scripts/wine-run.sh --end
    rm -rf "$VANTORCL_WINE_PREFIXES"
}
trap end_wine EXIT

step "Windows core: cross-compiled with MinGW-w64, its tests under Wine"
cmake --preset windows-core
cmake --build --preset windows-core -j "$jobs"
ctest --preset windows-core -j "$jobs"

step "Windows viewer: its Qt (made on a cache miss), the build, the GUI tests under Wine"
export VANTORCL_QT_WINDOWS
VANTORCL_QT_WINDOWS=$(scripts/build-qt-windows.sh --jobs "$jobs" | tail -n 1)
cmake --preset windows
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"

step "Windows viewer: the portable zip, its vantorcl.exe under Wine on a real display"
scripts/test-windows-viewer.sh build-windows-qt
end_wine
trap - EXIT

step "install check"
scripts/check-install.sh build

step "Debian package"
rm -f build/vantorcl_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/vantorcl_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/vantorcl ./usr/bin/vantorcl-check ./usr/lib/vantorcl/vantorcl \
         ./usr/lib/vantorcl/romdb.dat \
         ./usr/lib/vantorcl/rominfo.dat ./usr/lib/vantorcl/vantorcl.ini; do
    grep -q -- " $f" <<<"$contents" || { echo "$deb lacks $f" >&2; exit 1; }
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/vantorcl |
    grep -xF "installed='/usr/lib/vantorcl'" >/dev/null ||
    { echo "$deb: usr/bin/vantorcl is not the launcher of /usr/lib/vantorcl" >&2; exit 1; }
# The package as a Debian packager checks it: lintian with every level of remark (the few it
# is told to accept are in src/app/package/lintian-overrides, each with its reason), the
# hardening of both programs, the metadata and the manual pages as installed.
lintian --pedantic --display-info --display-experimental \
    --fail-on error,warning,info,pedantic,experimental "$deb"
unpacked=$(mktemp -d)
dpkg-deb -x "$deb" "$unpacked"
programs=("$unpacked/usr/lib/vantorcl/vantorcl" "$unpacked/usr/bin/vantorcl-check")
# Debian 12 builds without control-flow protection; a fortified build leaves no mark in
# programs whose copies all have sizes known only at run time, so the compile commands of
# the build the package was made from show it instead.
hardening-check --nocfprotection --nofortify "${programs[@]}"
unfortified=$(awk '/"command"/ && !(/-D_FORTIFY_SOURCE=2/ && /-O2/)' build/compile_commands.json)
[ -z "$unfortified" ] || { echo "compiled without -D_FORTIFY_SOURCE=2: $unfortified" >&2; exit 1; }
for program in "${programs[@]}"; do
    sections=$(readelf -S -W "$program")
    if grep -qE ' \.(comment|debug_[a-z]+|symtab) ' <<<"$sections"; then
        echo "$program is not stripped" >&2
        exit 1
    fi
done
appstreamcli validate --pedantic --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
for page in "$unpacked"/usr/share/man/man1/*.1.gz; do
    said=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$said" ] || { echo "man -l $page: $said" >&2; exit 1; }
done
rm -rf "$unpacked"
echo "package: $deb ($(dpkg-deb -f "$deb" Depends))"

step "all tests passed"
