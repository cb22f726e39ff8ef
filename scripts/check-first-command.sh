#!/usr/bin/env bash
# Checks the README's first command, scripts/run-viewer.sh, and its packaging command as a
# newcomer meets them:
#   - the packages the first command asks for bring everything the viewer's build and run
#     use, and nothing they do not use (scripts/check-viewer-packages.py, against a fresh
#     Debian 12 that apt works out without installing anything);
#   - in a fresh copy of the tree (no build), with those packages present, a user who is not
#     root and has no sudo gets the viewer built and started on a virtual X server (without a
#     display), is told which display that is, and nothing is installed;
#   - the README's packaging command, word for word, then asks for the package set's packages
#     alone, and with those present makes the Debian package, with its dependencies, without
#     installing anything;
#   - where a package is missing and nothing can install it, it names the package and the
#     command that would, and ends with status 1 without trying.
# Reads the viewer's build in the build dir (default: build). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/require-tools.sh
require_tools apt-get apt-cache dpkg-query dpkg-deb python3 ninja cmake git tar

build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "check-first-command: $*" >&2
    exit 1
}

scripts/check-viewer-packages.py "$build"

# A fresh clone: the tree as it is (what git tracks or would, without what it ignores).
clone=$work/clone
mkdir "$clone"
git ls-files -z -co --exclude-standard |
    while IFS= read -r -d '' f; do if [ -e "$f" ]; then printf '%s\0' "$f"; fi; done |
    tar -c --null -T - | tar -x -C "$clone"

# An X display number that no server holds here now: neither its socket nor its lock file.
free=279
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do
    free=$((free + 1))
done

# Commands in front of the system's: an ordinary user on a system that holds only the
# packages the first command asks for (the others read as not installed), every way to
# install a package noted and refused, and an xvfb-run that notes what it was to start and
# starts it on a display where nothing answers.
scripts/install-deps.sh --list viewer display >"$work/present"
stubs=$work/stubs
mkdir "$stubs"
cat >"$stubs/id" <<'EOF'
#!/bin/sh
[ "$1" = -u ] && { echo 1000; exit 0; }
exec /usr/bin/id "$@"
EOF
cat >"$stubs/dpkg-query" <<EOF
#!/bin/sh
# dpkg-query -W -f=FORMAT PACKAGE, as install-deps.sh asks, answered from the list; what else
# is asked (dpkg-shlibdeps asks which package holds a library) dpkg answers.
if [ "\$1" = -W ]; then
    for last; do :; done
    grep -qxF -- "\$last" "$work/present" ||
        { echo "dpkg-query: no packages found matching \$last" >&2; exit 1; }
fi
exec /usr/bin/dpkg-query "\$@"
EOF
for command in sudo apt-get apt; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/installs"\nexit 100\n' "$command" "$work" >"$stubs/$command"
done
cat >"$stubs/xvfb-run" <<EOF
#!/bin/sh
printf "%s\\n" "\$@" >"$work/started"
while [ "\$1" = -a ] || [ "\$1" = -s ]; do
    [ "\$1" = -s ] && shift
    shift
done
DISPLAY=:$free XAUTHORITY=$work/Xauthority exec "\$@"
EOF
chmod +x "$stubs"/*

# as_newcomer COMMAND: runs the shell command COMMAND in the clone as that user, without a
# display; what it said goes to $work/said.
as_newcomer() {
    (cd "$clone" && env -u DISPLAY -u WAYLAND_DISPLAY PATH="$stubs:$PATH" bash -c "$1") \
        >"$work/said" 2>&1
}

# The viewer, started on the virtual display, ends there at once, as nothing answers on it.
status=0
as_newcomer scripts/run-viewer.sh || status=$?
[ ! -e "$work/installs" ] || fail "run-viewer.sh tried to install: $(cat "$work/installs")"
[ -e "$work/started" ] || fail "run-viewer.sh started no virtual X server: $(tail -n 5 "$work/said")"
viewer=$(tail -n 1 "$work/started")
[ "$viewer" = build/src/app/vantorcl ] && [ -x "$clone/$viewer" ] ||
    fail "run-viewer.sh started $viewer, not the built viewer"
grep -qF "DISPLAY=:$free XAUTHORITY=$work/Xauthority" "$work/said" ||
    fail "run-viewer.sh does not say which display it uses: $(tail -n 5 "$work/said")"
grep -qF "Ctrl+C ends it" "$work/said" || fail "run-viewer.sh does not say how to end it"
[ $status -eq 1 ] && grep -qxF "vantorcl: cannot reach the X display \":$free\"" "$work/said" ||
    fail "the viewer did not start on the virtual display (status $status): $(tail -n 5 "$work/said")"

# The README's packaging command, word for word: first it asks for the package set alone.
command=$(awk '/^## Installing/ { on = 1; next } /^## / { on = 0 }
               on && /^    [^ ]/ { sub(/^    /, ""); print; exit }' README.md)
[ -n "$command" ] || fail "the README's Installing section gives no command"
status=0
as_newcomer "$command" || status=$?
[ $status -ne 0 ] || fail "\"$command\" needed no package of the package set"
asked="Installing: $(scripts/install-deps.sh --list package | tr '\n' ' ')"
grep -qxF "${asked% }" "$work/said" ||
    fail "\"$command\" did not ask for the package set alone (${asked% }): $(tail -n 5 "$work/said")"
rm -f "$work/installs"
# With those present, it makes the package without installing anything.
scripts/install-deps.sh --list package >>"$work/present"
as_newcomer "$command" || fail "\"$command\" failed: $(tail -n 20 "$work/said")"
[ ! -e "$work/installs" ] || fail "\"$command\" tried to install: $(cat "$work/installs")"
deb=$(ls "$clone"/build/vantorcl_*.deb) || fail "\"$command\" made no package: $(tail -n 5 "$work/said")"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 ||
    fail "$deb does not depend on Qt's widgets: $(dpkg-deb -f "$deb" Depends)"
[ "$(tail -n 1 "$work/said")" = "build/${deb##*/}" ] ||
    fail "\"$command\" did not end naming the package: $(tail -n 1 "$work/said")"

# The same system without help2man, where only these commands are found: no sudo.
grep -vxF help2man "$work/present" >"$work/present.new"
mv "$work/present.new" "$work/present"
bare=$work/bare
mkdir "$bare"
for command in bash grep; do
    ln -s "$(command -v "$command")" "$bare/$command"
done
cp "$stubs/id" "$stubs/dpkg-query" "$bare/"
status=0
PATH=$bare scripts/install-deps.sh viewer display >"$work/said" 2>&1 || status=$?
[ $status -eq 1 ] || fail "with a package missing and no way to install it, status $status: $(cat "$work/said")"
grep -qxF "install-deps: missing Debian packages: help2man" "$work/said" ||
    fail "the missing package is not named: $(cat "$work/said")"
grep -qF "apt-get install -y -q --no-install-recommends help2man" "$work/said" ||
    fail "the command that would install it is not given: $(cat "$work/said")"
echo "check-first-command: run-viewer.sh builds and starts the viewer, and the README's packaging command makes the package, neither installing what is there; each names what is missing"
