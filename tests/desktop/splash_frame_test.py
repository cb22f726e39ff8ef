"""The splash in a Wayland session that offers XWayland, as GNOME and KDE give it (no
QT_QPA_PLATFORM): the viewer takes XWayland by itself, the splash asks for no decoration, and
the compositor's X window manager shows it with no title bar: in no frame, or with the client
as far from its frame's top as from its left, where a title bar would add to the top.
Runs under tests/desktop/with-wayland.sh --xwayland:

    splash_frame_test.py VIEWER_EXECUTABLE
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

DEADLINE_SECONDS = 20


def output(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout


def splash_window(pid):
    """The id of the process's shown window of the splash type, or None."""
    for window in output("xdotool", "search", "--onlyvisible", "--pid", str(pid)).split():
        if "_NET_WM_WINDOW_TYPE_SPLASH" in output("xprop", "-id", window, "_NET_WM_WINDOW_TYPE"):
            return window
    return None


def parent_of(window):
    """The window that holds `window`: its frame, or the root window."""
    tree = output("xwininfo", "-id", window, "-tree")
    return next(line.split()[3] for line in tree.splitlines() if "Parent window id" in line)


def corner(window):
    """Where the window stands on the screen: (x, y)."""
    info = output("xwininfo", "-id", window)
    fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]))


def offset_in_frame(window):
    """Where the window stands in its frame, (x, y), once the manager has placed it inside;
    None where it has no frame. Waits for the frame to hold the window."""
    root = output("xwininfo", "-root").split("Window id: ")[1].split()[0]
    deadline = time.monotonic() + DEADLINE_SECONDS
    while True:
        parent = parent_of(window)
        if int(parent, 16) == int(root, 16):
            return None
        (x, y), (fx, fy) = corner(window), corner(parent)
        if (x >= fx and y >= fy) or time.monotonic() > deadline:
            return x - fx, y - fy
        time.sleep(0.01)


def main():
    work = tempfile.mkdtemp()
    process = None
    try:
        shutil.copy(sys.argv[1], os.path.join(work, "vantorcl"))
        for name, text in (("romdb.dat", "Delta Run (U)\r\n"), ("rominfo.dat", ""),
                           ("vantorcl.ini", "[SETTINGS]\r\nclversion=3.14\r\nfirstime=0\r\n")):
            with open(os.path.join(work, name), "w", newline="") as f:
                f.write(text)
        environment = dict(os.environ)
        environment.pop("QT_QPA_PLATFORM", None)
        process = subprocess.Popen([os.path.join(work, "vantorcl")], cwd=work, env=environment)
        deadline = time.monotonic() + DEADLINE_SECONDS
        window = None
        while window is None and time.monotonic() < deadline:
            window = splash_window(process.pid)
            time.sleep(0.01)
        if window is None:
            print("FAIL: no splash was shown on the X server", file=sys.stderr)
            return 1
        hints = output("xprop", "-id", window, "_MOTIF_WM_HINTS")
        offset = offset_in_frame(window)
        failures = []
        # Flags with the decorations given, and no decorations.
        if "= 0x2, 0x0, 0x0" not in hints:
            failures.append(f"the splash's decoration hint: {hints.strip()}")
        if offset is not None and offset[0] != offset[1]:
            failures.append(f"the splash stands at {offset} in its frame: a title bar above it")
        for failure in failures:
            print("FAIL: " + failure, file=sys.stderr)
        return 1 if failures else 0
    finally:
        if process is not None:
            process.kill()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
