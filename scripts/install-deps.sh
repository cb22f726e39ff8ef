#!/usr/bin/env bash
# Installs the Debian packages of the named sets, when any is missing (Debian 12):
#
#   scripts/install-deps.sh [SET]...         installs what the sets lack (all sets by default)
#   scripts/install-deps.sh --list [SET]...  prints their packages, one a line
#
#   viewer    building the default preset's viewer and running it (scripts/run-viewer.sh)
#   display   a virtual X server, for the viewer where there is no display
#   package   what cpack calls to make the Debian package (scripts/make-package.sh)
#   test      everything else that the builds and the tests need (scripts/test.sh)
#
# Needs root (or sudo) only when something has to be installed. Without either, it names the
# missing packages and the command that would install them, and exits 1.
set -euo pipefail

declare -A sets=(
    # The default preset configures its tests too, so GoogleTest is needed; the manual pages
    # are made by help2man. Google Benchmark is optional there.
    [viewer]="cmake ninja-build g++ qt6-base-dev libgtest-dev help2man"
    [display]="xvfb xauth"
    # dpkg-shlibdeps names the libraries the package depends on; file tells CPack which of
    # its files are programs.
    [package]="dpkg-dev file"
    [test]="pkg-config libgmock-dev libbenchmark-dev libxcb1-dev
        clang clang-format clang-tidy libclang-rt-14-dev
        x11-utils fonts-dejavu-core
        openbox xdotool wmctrl xclip dbus at-spi2-core python3-pyatspi
        orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
        mutter kwin-x11 kwin-style-breeze xfwm4 metacity icewm
        weston xwayland qt6-wayland kwin-wayland
        desktop-file-utils appstream appstream-compose
        dpkg-dev man-db groff-base lintian devscripts
        unicode-data
        g++-mingw-w64-x86-64-posix googletest wine64
        fonts-wine python3-pefile"
)
all_sets=(viewer display package test)

list=0
if [ "${1:-}" = --list ]; then
    list=1
    shift
fi
[ $# -gt 0 ] || set -- "${all_sets[@]}"

packages=()
for set in "$@"; do
    [ -n "${sets[$set]+set}" ] || { echo "install-deps: no package set \"$set\" (sets: ${all_sets[*]})" >&2; exit 2; }
    read -r -a named <<<"$(echo ${sets[$set]})"
    packages+=("${named[@]}")
done

if [ $list -eq 1 ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

install=(apt-get install -y -q --no-install-recommends "${missing[@]}")
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "install-deps: missing Debian packages: ${missing[*]}" >&2
        echo "install-deps: neither root nor sudo can install them here; as root, run: apt-get update && ${install[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" "${install[@]}"
