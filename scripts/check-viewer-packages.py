#!/usr/bin/env python3
"""Checks the packages scripts/run-viewer.sh asks for against what the viewer's build uses,
and the package set (scripts/make-package.sh) against what cpack calls.

    scripts/check-viewer-packages.py [build dir]        (default: build)

A fresh Debian 12 system is taken to hold the packages of priority "required" and apt, with
what they depend on (as debootstrap's minbase variant installs them), and git, with which a
newcomer clones the repository. apt works out, without
installing anything, what asking for the viewer's packages would add to it. Every file that
the build of the viewer in the build dir used (the headers and libraries of its compile and
link, the compiler, cmake, ninja, the finds the configure requires, xvfb-run and xauth) must
come from a package of that fresh system or of what apt adds; and every package asked for
must be one of those the build or the run uses. Likewise every command cpack calls to make
the Debian package must come from that system, what the first command adds or the package
set, and every package of the set must bring one of them. Prints how much the first command
installs, and the packaging command after it.
"""

import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STATUS = "/var/lib/dpkg/status"

# What the configure of the default preset cannot do without (its REQUIRED finds): CMake
# cache entries, each with the file it found where the entry names a directory.
REQUIRED_CACHE_ENTRIES = {"CMAKE_COMMAND": "", "CMAKE_CXX_COMPILER": "",
                          "CMAKE_MAKE_PROGRAM": "", "Qt6_DIR": "Qt6Config.cmake",
                          "GTest_DIR": "GTestConfig.cmake", "X11_X11_INCLUDE_PATH": "X11/Xlib.h",
                          "X11_xcb_LIB": "", "HELP2MAN": "", "GZIP": ""}
# What running it without a display uses.
RUN_COMMANDS = ["xvfb-run", "xauth", "Xvfb"]
# What cpack calls to make the Debian package: dpkg-shlibdeps and the objdump it reads the
# programs with, file, which tells CPack the programs from the data, strip, and dpkg-deb.
PACKAGE_COMMANDS = ["dpkg-shlibdeps", "objdump", "file", "strip", "dpkg-deb"]


def fail(message):
    print(f"check-viewer-packages: {message}", file=sys.stderr)
    sys.exit(1)


def run(*command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout


def stanzas(text):
    """The fields of each stanza of a dpkg status file, with the stanza's own text."""
    for block in text.strip().split("\n\n"):
        fields = {}
        key = None
        for line in block.split("\n"):
            if line.startswith((" ", "\t")) and key:
                fields[key] += "\n" + line
                continue
            key, _, value = line.partition(":")
            fields[key] = value.strip()
        yield block, fields


def fresh_status(path):
    """Writes the status file of a fresh Debian 12 system to path; returns its packages."""
    with open(STATUS, encoding="utf-8") as f:
        installed = {fields["Package"]: (block, fields) for block, fields in stanzas(f.read())
                     if "install ok installed" in fields.get("Status", "")}
    provided = {}
    for name, (_, fields) in installed.items():
        for item in fields.get("Provides", "").split(","):
            if item.strip():
                provided.setdefault(item.split()[0], name)
    todo = [name for name, (_, fields) in installed.items()
            if fields.get("Priority") == "required" or fields.get("Essential") == "yes"
            or name in ("apt", "git")]
    fresh = set()
    while todo:
        name = todo.pop()
        if name in fresh:
            continue
        fresh.add(name)
        fields = installed[name][1]
        for relation in ("Pre-Depends", "Depends"):
            for alternatives in fields.get(relation, "").split(","):
                for alternative in alternatives.split("|"):
                    wanted = alternative.strip().split(" ")[0].split(":")[0]
                    found = wanted if wanted in installed else provided.get(wanted)
                    if found:
                        todo.append(found)
                        break
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n\n".join(installed[name][0] for name in sorted(fresh)) + "\n")
    return fresh


def simulate(status, packages):
    """The packages apt would install on the system of that status file to get packages."""
    result = subprocess.run(["apt-get", "-s", "-o", f"Dir::State::status={status}", "install",
                             "--no-install-recommends", *packages], capture_output=True, text=True)
    if result.returncode != 0:
        fail("apt cannot work out what a fresh Debian 12 would install (are its package lists "
             f"there? apt-get update):\n{result.stdout[-2000:]}{result.stderr}")
    out = result.stdout
    return {line.split()[1] for line in out.splitlines() if line.startswith("Inst ")}


def sizes(packages):
    """Download and installed size in MB of the candidate versions of packages."""
    out = run("apt-cache", "show", "--no-all-versions", *sorted(packages))
    download = sum(int(m) for m in re.findall(r"^Size: (\d+)$", out, re.M))
    installed = sum(int(m) for m in re.findall(r"^Installed-Size: (\d+)$", out, re.M))
    return download / 1e6, installed * 1024 / 1e6


def used_files(build):
    """Files outside the source tree that the viewer's build used."""
    files = set()
    build_abs = os.path.abspath(build)

    def outside(path):
        return (os.path.isabs(path) and not path.startswith(ROOT + os.sep)
                and not path.startswith(build_abs + os.sep) and os.path.isfile(path))

    target = "src/app/vantorcl"
    objects = [p for p in run("ninja", "-C", build, "-t", "inputs", target).split()
               if p.endswith(".o")]
    for line in run("ninja", "-C", build, "-t", "deps", *objects).splitlines():
        path = line.strip()
        if line.startswith(" ") and outside(path):
            files.add(path)
    for command in run("ninja", "-C", build, "-t", "commands", target).splitlines():
        for word in shlex.split(command.replace("&&", " ")):
            if outside(word):
                files.add(word)
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        cache = dict(re.findall(r"^([A-Za-z0-9_]+):[A-Z]+=(.*)$", f.read(), re.M))
    for entry, inside in REQUIRED_CACHE_ENTRIES.items():
        path = os.path.join(cache.get(entry, ""), inside) if inside else cache.get(entry, "")
        if not outside(path):
            fail(f"the build's cache names no {entry}")
        files.add(path)
    return files | commands(RUN_COMMANDS)


def commands(names):
    """The files of the commands names, each of which must be installed."""
    files = set()
    for command in names:
        path = run("bash", "-c", f"command -v {command} || true").strip()
        if not path:
            fail(f"{command} is not installed")
        files.add(path)
    return files


def owners(files):
    """The packages that own files, each followed through its symbolic links (which may each
    belong to another package, as an alternative's does)."""
    paths = set()
    for path in files:
        while True:
            paths.add(path)
            paths.add(os.path.realpath(path))
            if not os.path.islink(path):
                break
            path = os.path.join(os.path.dirname(path), os.readlink(path))
    # A merged /usr: dpkg knows a file by the name its package gives it.
    for path in list(paths):
        for short, long in (("/lib/", "/usr/lib/"), ("/bin/", "/usr/bin/")):
            if path.startswith(long):
                paths.add(short + path[len(long):])
    found = {}
    result = subprocess.run(["dpkg-query", "-S", *sorted(paths)], capture_output=True,
                            text=True)
    for line in result.stdout.splitlines():
        names, _, path = line.partition(": ")
        if "diversion" in names:
            continue
        for name in names.split(", "):
            found.setdefault(name.split(":")[0], set()).add(path)
    return found


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    # A missing tool is named as such, never taken for a fault of the packages.
    for tool in ("apt-get", "apt-cache", "dpkg-query", "ninja"):
        if shutil.which(tool) is None:
            fail(f"{tool}: command not found (scripts/install-deps.sh installs it)")
    def listed(*sets):
        return run(os.path.join(ROOT, "scripts/install-deps.sh"), "--list", *sets).split()

    asked = listed("viewer", "display")
    package_set = listed("package")
    with tempfile.TemporaryDirectory() as work:
        status = os.path.join(work, "status")
        fresh = fresh_status(status)
        added = simulate(status, asked)
        added_for_package = simulate(status, asked + package_set) - added
    have = fresh | added

    used = owners(used_files(build))
    missing = {name: paths for name, paths in used.items() if name not in have}
    if missing:
        fail("the viewer's build uses packages that run-viewer.sh does not bring:\n" +
             "\n".join(f"  {name} ({sorted(paths)[0]})" for name, paths in sorted(missing.items())))
    unused = [name for name in asked if name not in used]
    if unused:
        fail(f"run-viewer.sh asks for packages that the viewer's build and run do not use: "
             f"{' '.join(unused)}")

    packaging = owners(commands(PACKAGE_COMMANDS))
    missing = {name: paths for name, paths in packaging.items()
               if name not in have | added_for_package}
    if missing:
        fail("cpack calls commands that the package set does not bring:\n" +
             "\n".join(f"  {name} ({sorted(paths)[0]})" for name, paths in sorted(missing.items())))
    unused = [name for name in package_set if name not in packaging]
    if unused:
        fail(f"the package set holds packages that cpack does not call: {' '.join(unused)}")

    download, installed = sizes(added)
    print(f"run-viewer.sh asks for {' '.join(asked)}: on a fresh Debian 12 (minbase with git, "
          f"{len(fresh)} packages) that installs {len(added)} packages, {download:.0f} MB to "
          f"download, {installed:.0f} MB installed; the viewer's build and run use {len(used)} "
          "of those")
    download, installed = sizes(added_for_package) if added_for_package else (0, 0)
    print(f"make-package.sh asks for {' '.join(package_set)} besides: after the first command "
          f"that installs {len(added_for_package)} packages more, {download:.0f} MB to "
          f"download, {installed:.0f} MB installed")


if __name__ == "__main__":
    main()
