#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Needs root (or sudo) only when something has to be installed.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev libxcb1-dev
    clang clang-format clang-tidy libclang-rt-14-dev
    xvfb xauth x11-utils fonts-dejavu-core
    openbox xdotool wmctrl xclip dbus at-spi2-core python3-pyatspi
    mutter kwin-x11 kwin-style-breeze xfwm4 metacity icewm
    weston xwayland qt6-wayland
    desktop-file-utils appstream
    dpkg-dev help2man man-db groff-base lintian devscripts
    unicode-data
    g++-mingw-w64-x86-64-posix googletest wine64
    fonts-wine python3-pefile
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
