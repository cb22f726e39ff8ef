#!/usr/bin/env bash
# Checks the README's first command, scripts/run-viewer.sh, as a newcomer meets it:
#   - the packages it asks for bring everything the viewer's build and run use, and nothing
#     they do not use (scripts/check-viewer-packages.py, against a fresh Debian 12 that apt
#     works out without installing anything);
#   - with those packages present, a user who is not root and has no sudo gets the viewer
#     built and started (on a virtual X server without a display) without any attempt to
#     install a package;
#   - where a package is missing and nothing can install it, it names the package and the
#     command that would, and ends with status 1 without trying.
# Builds in build/, as run-viewer.sh does. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "check-first-command: $*" >&2
    exit 1
}

scripts/check-viewer-packages.py build

# Commands in front of the system's: an ordinary user on a system that holds only the
# packages the first command asks for (the others read as not installed), every way to
# install a package noted and refused, and an xvfb-run that notes what it was to start.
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
# dpkg-query -W -f=FORMAT PACKAGE
for last; do :; done
grep -qxF -- "\$last" "$work/present" ||
    { echo "dpkg-query: no packages found matching \$last" >&2; exit 1; }
exec /usr/bin/dpkg-query "\$@"
EOF
for command in sudo apt-get apt; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/installs"\nexit 100\n' "$command" "$work" >"$stubs/$command"
done
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/started"\n' "$work" >"$stubs/xvfb-run"
chmod +x "$stubs"/*

env -u DISPLAY -u WAYLAND_DISPLAY PATH="$stubs:$PATH" scripts/run-viewer.sh >"$work/said" 2>&1 ||
    fail "run-viewer.sh failed with its packages present: $(tail -n 20 "$work/said")"
[ ! -e "$work/installs" ] || fail "run-viewer.sh tried to install: $(cat "$work/installs")"
[ -e "$work/started" ] || fail "run-viewer.sh started no virtual X server: $(tail -n 5 "$work/said")"
viewer=$(tail -n 1 "$work/started")
[ "$viewer" = build/src/app/vantorcl ] && [ -x "$viewer" ] ||
    fail "run-viewer.sh started $viewer, not the built viewer"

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
echo "check-first-command: run-viewer.sh builds and starts the viewer without installing, and names what is missing"
