#!/usr/bin/env bash
# Makes the Debian package from a clone: installs the Debian packages that building and
# packaging need when any is missing (scripts/install-deps.sh viewer package), builds every
# target of the default preset in build/ (the package holds the viewer, vantorcl-check and
# the manual pages made from it), and makes build/vantorcl_VERSION_ARCH.deb with cpack, which
# refuses to make a package that would name no dependencies. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh viewer package
cmake --preset default
cmake --build --preset default -j "$(nproc)"
rm -f build/vantorcl_*.deb
(cd build && cpack -G DEB)
ls build/vantorcl_*.deb
