"""Prints what the main window of one running viewer shows, read through the accessibility
bus: the window's caption on the first line, then one line per list row, its cells joined
by tabs, in the order shown.

    shown_list.py PID

Waits up to 60 seconds for the process's main window to be shown; exits 1 when it is not.
Other tests that read the window through the bus import it for its functions.
"""

import sys
import time

import pyatspi

CAPTION_START = "Vantor compatibility List Version "
DEADLINE_SECONDS = 60


def main_window(pid):
    """The shown main window of the application with process id `pid`, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.get_process_id() != pid:
            continue
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            if (window is not None and window.name.startswith(CAPTION_START)
                    and window.getState().contains(pyatspi.STATE_SHOWING)):
                return window
    return None


def list_table(accessible):
    """The first table below `accessible` (the list control), or None."""
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        try:
            return child.queryTable()
        except NotImplementedError:
            pass
        found = list_table(child)
        if found is not None:
            return found
    return None


def wait_for_list(pid, seconds=DEADLINE_SECONDS):
    """The shown main window of process `pid` and its list's table, once both are there;
    (None, None) when they are not within `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            window = main_window(pid)
            table = list_table(window) if window is not None else None
        except Exception:  # an application that comes or goes while it is asked
            window = table = None
        if table is not None:
            return window, table
        if time.monotonic() > deadline:
            return None, None
        time.sleep(0.1)


def shown_rows(table):
    """The rows the list shows, each a list of its cells' texts, in the order shown."""
    return [[table.getAccessibleAt(row, column).name for column in range(table.nColumns)]
            for row in range(table.nRows)]


def main():
    pid = int(sys.argv[1])
    window, table = wait_for_list(pid)
    if table is None:
        print(f"shown_list: no main window of process {pid} was shown", file=sys.stderr)
        return 1

    print(window.name)
    for cells in shown_rows(table):
        print("\t".join(cells))
    return 0


if __name__ == "__main__":
    sys.exit(main())
