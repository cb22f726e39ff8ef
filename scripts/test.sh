#!/usr/bin/env bash
# Builds everything and runs every test: the format check, the test suite (which also starts
# the program once on a real X server), the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short run of each fuzz target and the install check.
# Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

scripts/install-deps.sh

step() { printf '\n==== %s\n' "$*"; }

step "format check"
git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

step "build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

step "build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DVANTORCL_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers"
cmake --build build-asan -j "$jobs"
# Qt's own libraries are not built with the sanitizer; their leaks are not ours to report.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600

if [ -f fuzz/CMakeLists.txt ]; then
    step "fuzz smoke runs"
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DVANTORCL_WITH_QT=OFF -DVANTORCL_BUILD_TESTS=OFF \
        -DVANTORCL_BUILD_BENCH=OFF -DVANTORCL_BUILD_FUZZ=ON
    cmake --build build-fuzz -j "$jobs"
    scripts/fuzz-smoke.sh build-fuzz "${FUZZ_SECONDS:-60}"
fi

if [ -x scripts/check-install.sh ]; then
    step "install check"
    scripts/check-install.sh build
fi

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
echo "package: $deb ($(dpkg-deb -f "$deb" Depends))"

step "all tests passed"
