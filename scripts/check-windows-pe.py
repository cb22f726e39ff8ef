#!/usr/bin/python3
"""Checks the Windows programs of a portable folder as a Windows loader would see them.

vantorcl.exe: a GUI program with the icon and the version resource (file and product
version, description, product name, internal name). vantorcl-check.exe: a console program.
Every executable and DLL of the folder imports only DLLs the folder ships or DLLs of the
system (the names of Wine's own builtin DLLs stand for those), and the viewer takes Qt from
the folder's DLLs, not linked in.

Usage: scripts/check-windows-pe.py FOLDER VERSION DESCRIPTION PRODUCT INTERNAL_NAME
Debian: python3-pefile.
"""
import pathlib
import sys

import pefile

WINE_SYSTEM_DLLS = pathlib.Path("/usr/lib/x86_64-linux-gnu/wine/x86_64-windows")
SUBSYSTEM_GUI = 2
SUBSYSTEM_CONSOLE = 3

failures = []


def fail(message):
    failures.append(message)
    print("check-windows-pe: " + message, file=sys.stderr)


def version_numbers(ms, ls):
    return "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def strings_of(pe):
    found = {}
    for info in getattr(pe, "FileInfo", []) or []:
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                for key, value in table.entries.items():
                    found[key.decode()] = value.decode()
    return found


def resource_types(pe):
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return set()
    return {entry.id for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries}


def imports_of(pe):
    return [entry.dll.decode() for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])]


def main():
    folder = pathlib.Path(sys.argv[1])
    version, description, product, internal = sys.argv[2:6]
    system = {p.name.lower() for p in WINE_SYSTEM_DLLS.glob("*.dll")}
    if not system:
        sys.exit("check-windows-pe: no Wine here to name the system's DLLs (Debian: wine64)")
    shipped = {p.name.lower() for p in folder.rglob("*.dll")}

    viewer = pefile.PE(str(folder / "vantorcl.exe"))
    fixed = viewer.VS_FIXEDFILEINFO[0]
    for what, ms, ls in (("file", fixed.FileVersionMS, fixed.FileVersionLS),
                         ("product", fixed.ProductVersionMS, fixed.ProductVersionLS)):
        if version_numbers(ms, ls) != version:
            fail("vantorcl.exe: %s version %s, not %s" % (what, version_numbers(ms, ls), version))
    strings = strings_of(viewer)
    expected = {"FileDescription": description, "ProductName": product,
                "InternalName": internal, "OriginalFilename": internal + ".exe"}
    for key, value in expected.items():
        if strings.get(key) != value:
            fail("vantorcl.exe: %s is %r, not %r" % (key, strings.get(key), value))
    if pefile.RESOURCE_TYPE["RT_GROUP_ICON"] not in resource_types(viewer):
        fail("vantorcl.exe has no icon")
    if viewer.OPTIONAL_HEADER.Subsystem != SUBSYSTEM_GUI:
        fail("vantorcl.exe is not a GUI program (it would open a console)")
    if "qt6widgets.dll" not in [d.lower() for d in imports_of(viewer)]:
        fail("vantorcl.exe does not take Qt from Qt6Widgets.dll")

    checker = pefile.PE(str(folder / "vantorcl-check.exe"))
    if checker.OPTIONAL_HEADER.Subsystem != SUBSYSTEM_CONSOLE:
        fail("vantorcl-check.exe is not a console program")

    programs = [folder / "vantorcl.exe", folder / "vantorcl-check.exe"]
    programs += sorted(folder.rglob("*.dll"))
    for program in programs:
        pe = viewer if program.name == "vantorcl.exe" else pefile.PE(str(program))
        for dll in imports_of(pe):
            name = dll.lower()
            if name in shipped or name in system or name.startswith("api-ms-win-"):
                continue
            fail("%s imports %s, which is neither shipped nor the system's"
                 % (program.relative_to(folder), dll))
        print("%s: %s" % (program.relative_to(folder), ", ".join(imports_of(pe))))

    if failures:
        sys.exit(1)
    print("check-windows-pe: version %s, icon, imports of %d files: fine" % (version, len(programs)))


main()
