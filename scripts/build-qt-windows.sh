#!/usr/bin/env bash
# Makes the Qt the Windows viewer is built against: Debian's own source of the host's Qt
# (qt6-base, the version of qt6-base-dev installed here), cross-compiled with MinGW-w64 for
# 64-bit Windows as shared libraries (DLLs, so a user can replace Qt), Core, Gui, Widgets
# and Test only, accessibility on.
#
# The result goes into a cache outside the clone,
#   ${XDG_CACHE_HOME:-$HOME/.cache}/vantorcl/qt-windows-KEY
# where KEY is a hash of everything the result depends on: the Qt source version (which
# fixes Debian's patches, applied as its series lists them), this script's configure options,
# the MinGW and the host Qt package versions. A complete Qt of the same key is reused as it
# is; a different key builds anew. Only the installed Qt is kept: the source and the build
# tree live in a temporary folder that is removed.
#
# Fetching the source needs a deb-src entry for Debian's archive. When there is none, this
# script adds one of its own (/etc/apt/sources.list.d/vantorcl-deb-src.sources, the same
# archive and suites as the binary entries), says so, and runs apt-get update; nothing else
# on the system changes.
#
# Prints the Qt's folder on its last line of standard output (all else goes to standard
# error), so  export VANTORCL_QT_WINDOWS=$(scripts/build-qt-windows.sh)  sets what the
# `windows` preset needs.
#
# Usage: scripts/build-qt-windows.sh [--jobs N] [--key]
#   --jobs N  build with N jobs (default: the number of processors)
#   --key     only print the cache folder this machine's packages give, build nothing
set -euo pipefail

jobs=$(nproc)
key_only=0
while [ $# -gt 0 ]; do
    case $1 in
        --jobs) jobs=$2; shift 2 ;;
        --key) key_only=1; shift ;;
        *) echo "usage: $0 [--jobs N] [--key]" >&2; exit 2 ;;
    esac
done

say() { printf 'build-qt-windows: %s\n' "$*" >&2; }

triplet=x86_64-w64-mingw32
mingw_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix-runtime
                mingw-w64-x86-64-dev binutils-mingw-w64-x86-64)
host_qt_packages=(qt6-base-dev qt6-base-dev-tools)

# What Qt is built with. Debian's tarball lacks src/3rdparty/wintab, so there are no tablet
# events. Direct2D stays: Qt 6.4's Windows platform plug-in compiles its DirectWrite font
# code only with it; only its 1.1 API is left out.
configure_options=(
    -release -shared
    -xplatform win32-g++
    -qt-host-path /usr
    -nomake examples -nomake tests -nomake benchmarks
    -no-opengl -no-dbus -no-icu -no-glib -no-vulkan
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-printsupport
    -no-feature-concurrent -no-feature-tabletevent -no-feature-direct2d1_1
    -feature-accessibility -feature-testlib
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
)
# Debian keeps the host Qt's CMake packages under the multiarch folder, not under /usr/lib.
cmake_options=(-G Ninja -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake)

package_version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo missing; }

source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null) ||
    { say "qt6-base-dev is not installed (scripts/install-deps.sh)"; exit 1; }
key_text=$(
    echo "qt6-base source $source_version (Debian's patch series of that version)"
    echo "options ${configure_options[*]} -- ${cmake_options[*]}"
    for p in "${mingw_packages[@]}" "${host_qt_packages[@]}"; do
        echo "$p $(package_version "$p")"
    done
    echo "toolchain $(sed -n '/^# --- toolchain/,/^# --- end/p' "$0" | sha256sum | cut -c1-16)"
)
key=$(sha256sum <<<"$key_text" | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vantorcl
prefix=$cache/qt-windows-$key

if [ "$key_only" -eq 1 ]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
# One build of a key at a time: a second run waits for the first and then reuses its Qt.
exec 9>"$prefix.lock"
flock 9

if [ -f "$prefix/vantorcl-qt-key.txt" ]; then
    say "reusing $prefix"
    echo "$prefix"
    exit 0
fi

say "building Qt $source_version for $triplet into $prefix ($jobs jobs)"
rm -rf "$prefix"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

# apt-get source needs a deb-src entry of Debian's archive.
if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
    list=/etc/apt/sources.list.d/vantorcl-deb-src.sources
    say "no deb-src entry for Debian's archive: adding $list and running apt-get update"
    $sudo tee "$list" >/dev/null <<'EOF'
# Added by VantorCL's scripts/build-qt-windows.sh: Debian's source packages, for the source of
# the Qt it cross-compiles for Windows. Removing this file takes nothing else away.
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    $sudo apt-get update -q >&2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vantorcl-qt-windows.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The source of exactly the host's version; dpkg-source applies Debian's patches.
apt-get source -q --only-source "qt6-base=$source_version" >&2
src=$(find . -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
[ -d "$src" ] || { say "apt-get source left no source folder"; exit 1; }
patches=$(grep -v -e '^#' -e '^[[:space:]]*$' "$src/debian/patches/series" 2>/dev/null || true)

# --- toolchain: the compilers Qt is built with (kept in the Qt's folder, where the
# qt.toolchain.cmake it installs looks for it)
mkdir -p "$prefix/lib/cmake"
toolchain=$prefix/lib/cmake/vantorcl-mingw-w64.cmake
cat >"$toolchain" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $triplet-gcc-posix)
set(CMAKE_CXX_COMPILER $triplet-g++-posix)
set(CMAKE_RC_COMPILER $triplet-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$triplet)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
# --- end

# Qt's licence texts and the notices of the third-party code it bundles, for a package.
mkdir -p "$prefix/licenses"
cp "$src"/LICENSES/*.txt "$prefix/licenses/" 2>/dev/null || true
cp "$src/debian/copyright" "$prefix/licenses/debian-copyright.txt"
find "$src/src" -name qt_attribution.json -print0 |
    while IFS= read -r -d '' f; do
        rel=${f#"$src/"}
        mkdir -p "$prefix/licenses/attributions/$(dirname "$rel")"
        cp "$f" "$prefix/licenses/attributions/$rel"
        # The licence files an attribution names sit beside it.
        for l in "$(dirname "$f")"/LICENSE* "$(dirname "$f")"/COPYING*; do
            if [ -f "$l" ]; then
                cp "$l" "$prefix/licenses/attributions/$(dirname "$rel")/"
            fi
        done
    done

mkdir build
cd build
started=$(date +%s)
"../$src/configure" -prefix "$prefix" "${configure_options[@]}" \
    -- "${cmake_options[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" >&2
cmake --build . --parallel "$jobs" >&2
cmake --install . >&2
finished=$(date +%s)

{
    echo "$key_text"
    echo "debian patches applied:"
    sed 's/^/  /' <<<"$patches"
    echo "built in $((finished - started)) s with $jobs jobs on $(nproc) processors"
} >"$prefix/vantorcl-qt-key.txt.tmp"
mv "$prefix/vantorcl-qt-key.txt.tmp" "$prefix/vantorcl-qt-key.txt"
say "done: $(du -sh "$prefix" | cut -f1) in $prefix"
echo "$prefix"
