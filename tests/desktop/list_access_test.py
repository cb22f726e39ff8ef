"""The main window through the accessibility bus, as a screen reader meets it, on a real X
server: every control is named, a column header's press action sorts the list, a status-bar
panel's change is announced once per change, and Ctrl+1, Ctrl+C and typing a name's first
letter work from the keyboard; File, Exit then ends it cleanly. Every place the bus tells is
in the screen's pixels, on a scaled desktop too: the window's extents are its frame's inside
on the X server, the pointer goes where the bus places a control, and the bus finds the
control under a point of the screen.
Runs under tests/desktop/with-desktop.sh --a11y:

    list_access_test.py VIEWER_EXECUTABLE

The viewer runs on a small list of this test's own, from a directory of its own.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "install"))
import shown_list  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bus_checks  # noqa: E402
from bus_checks import check, failures  # noqa: E402

DEADLINE_SECONDS = 30

LIST_FILE = "Delta Run (U)\r\nAlpha Quest (E)\r\nCharlie_Cup (J)\r\n"
INFO_FILE = ("[DeltaRun(U)]\r\nMICROCODE=PLYEX\r\npl=3\r\nRS=70%\r\nCOMMENT=fog\tthick\r\n"
             "[AlphaQuest(E)]\r\nMICROCODE=VSPEX\r\npl=5\r\nRS=100%\r\nCOMMENT=alpha\r\n"
             "[CharlieCup(J)]\r\nMICROCODE=Custom\r\npl=1\r\nRS=20%\r\nCOMMENT=mid\r\n")
SETTINGS_FILE = "[SETTINGS]\r\nclversion=3.14\r\nfirstime=0\r\n"

ALPHA = ["Alpha Quest (E)", "VSPEX", "5", "100%", "alpha"]
DELTA = ["Delta Run (U)", "PLYEX", "3", "70%", "fog\tthick"]
CHARLIE = ["Charlie_Cup (J)", "Custom", "1", "20%", "mid"]

# Roles that are not controls: inside areas, and the list's cells, named by their texts.
NOT_CONTROLS = {pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_TABLE_CELL,
                pyatspi.ROLE_TREE_ITEM}

def pump(seconds=0.0):
    """Lets events from the bus arrive: for `seconds`, or until none is waiting."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(condition, what):
    """Waits until `condition()` holds, letting events arrive."""
    return bus_checks.wait_for(condition, what, DEADLINE_SECONDS, pump)


def descendants(accessible):
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def unnamed_controls(window):
    return [f"{a.getRoleName()} under {a.parent.getRoleName()} '{a.parent.name}'"
            for a in descendants(window)
            if a.getRole() not in NOT_CONTROLS and not a.name]


def in_status_bar(accessible):
    parent = accessible.parent
    while parent is not None and parent.getRole() != pyatspi.ROLE_FRAME:
        if parent.getRole() == pyatspi.ROLE_STATUS_BAR:
            return True
        parent = parent.parent
    return False


def find(window, role, name_start=""):
    for a in descendants(window):
        if a.getRole() == role and a.name.startswith(name_start):
            return a
    raise LookupError(f"no {role} named {name_start!r}")


class PointerMover:
    """Moves the pointer to points the bus gives, which are the screen's."""

    def move(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)

    def click(self, x, y):
        self.move(x, y)
        subprocess.run(["xdotool", "click", "1"], check=True)


def x_window_inside(pid):
    """The main window's inside on the X server, in the screen's pixels: (x, y, width,
    height), or None."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name",
                            "^" + shown_list.CAPTION_START], capture_output=True, text=True)
    ids = found.stdout.split()
    if not ids:
        return None
    info = subprocess.run(["xwininfo", "-id", ids[0]], capture_output=True, text=True).stdout
    fields = {}
    for line in info.splitlines():
        key, _, value = line.strip().partition(":")
        fields[key] = value.strip()
    return tuple(int(fields[key]) for key in ("Absolute upper-left X", "Absolute upper-left Y",
                                               "Width", "Height"))


def check_screen_places(pid, window):
    """The bus's places against the X server's: the window's extents are its inside there
    (within the pixel that Qt's whole pixels can be off by on a scaled screen), and a hit
    test at the centre of Show All finds Show All."""
    inside = x_window_inside(pid)
    told = extents(window)
    check(inside is not None and all(abs(a - b) <= 1 for a, b in
                                     zip(inside, (told.x, told.y, told.width, told.height))),
          f"the window's extents on the bus {told} against its inside on the screen {inside}")
    # Every shown part of the window (controls, menu titles, header cells, cells) starts
    # within it, however often it is asked: a part placed in Qt's pixels while the window is
    # in the screen's, or turned twice, would stand outside. (A column wider than the list
    # reaches past its right edge.)
    frame = (told.x, told.y, told.x + told.width, told.y + told.height)
    outside = []
    for part in list(descendants(window)) * 2:
        if not part.getState().contains(pyatspi.STATE_SHOWING):
            continue
        place = extents(part)
        if place.width > 0 and not (frame[0] <= place.x < frame[2] and
                                    frame[1] <= place.y < frame[3]):
            outside.append(f"{part.getRoleName()} '{part.name}' at {place}")
    check(not outside, f"parts outside the window {told}: {outside}")
    show_all = find(window, pyatspi.ROLE_PUSH_BUTTON, "Show All")
    place = extents(show_all)
    centre = (place.x + place.width // 2, place.y + place.height // 2)
    hit = window.queryComponent().getAccessibleAtPoint(*centre, pyatspi.DESKTOP_COORDS)
    while hit is not None and hit.getRole() != pyatspi.ROLE_PUSH_BUTTON:
        hit = hit.queryComponent().getAccessibleAtPoint(*centre, pyatspi.DESKTOP_COORDS)
    check(hit is not None and hit.name == "Show All",
          f"the control at Show All's centre {centre}: {hit.name if hit else None}")
    return centre


def extents(accessible):
    return accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def clipboard():
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True)
    return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None


def copied(rows):
    return "".join("\t".join(cell.replace("\t", " ") for cell in row) + "\n" for row in rows)


def main():
    viewer = sys.argv[1]
    work = tempfile.mkdtemp()
    process = None
    try:
        shutil.copy(viewer, os.path.join(work, "vantorcl"))
        for name, text in (("romdb.dat", LIST_FILE), ("rominfo.dat", INFO_FILE),
                           ("vantorcl.ini", SETTINGS_FILE)):
            with open(os.path.join(work, name), "w", newline="") as f:
                f.write(text)
        process = subprocess.Popen([os.path.join(work, "vantorcl")], cwd=work)
        window, table = shown_list.wait_for_list(process.pid, DEADLINE_SECONDS)
        if table is None:
            print("no main window was shown", file=sys.stderr)
            return 1
        run(process.pid, window, table)
        # File, Exit ends the program at once, with the main window still open and every
        # interface the bus asked for still held: it must end cleanly all the same.
        find(window, pyatspi.ROLE_MENU_ITEM, "Exit").queryAction().doAction(0)
        try:
            status = process.wait(timeout=DEADLINE_SECONDS)
        except subprocess.TimeoutExpired:
            status = None
        check(status == 0, f"File, Exit ended the program with status {status}")
    finally:
        if process is not None:
            process.kill()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


def run(pid, window, table):
    pointer = PointerMover()
    rows = lambda: shown_list.shown_rows(table)  # noqa: E731
    check(rows() == [DELTA, ALPHA, CHARLIE], f"rows at opening: {rows()}")

    # Every control named; the search box by its label.
    check(unnamed_controls(window) == [], f"unnamed controls: {unnamed_controls(window)}")
    check(find(window, pyatspi.ROLE_TEXT).name == "Search:", "the search box's name")

    # A panel's change, announced once per change.
    heard = []

    def on_name_change(event):
        if event.source.getRole() == pyatspi.ROLE_LABEL and in_status_bar(event.source):
            heard.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_name_change,
                                           "object:property-change:accessible-name")
    pump(0.2)
    tree = find(window, pyatspi.ROLE_TREE_TABLE) if any(
        a.getRole() == pyatspi.ROLE_TREE_TABLE for a in descendants(window)) else \
        find(window, pyatspi.ROLE_TREE)
    headers = [a for a in descendants(tree) if a.getRole() == pyatspi.ROLE_TABLE_COLUMN_HEADER]
    check([h.name for h in headers] ==
          ["RomName", "MicroCode", "Playability Level", "Relative Speed", "Comment"],
          f"headers: {[h.name for h in headers]}")
    first, second = extents(headers[0]), extents(headers[1])
    row_y = first.y + first.height + 8
    box = extents(find(window, pyatspi.ROLE_TEXT))
    over_box = (box.x + 5, box.y + box.height // 2)
    version_hint = "Hint: Rom Database List version 3.14"
    box_hint = "Hint: Type here the criterias to search the rom list"

    # The program learns of a new listener through the bus, so the first moves may go
    # unheard: move between the box and the list until a hint is heard, then start counting
    # from the box.
    deadline = time.monotonic() + DEADLINE_SECONDS
    while not heard and time.monotonic() < deadline:
        pointer.move(*over_box)
        pump(0.1)
        pointer.move(first.x + 10, row_y)
        pump(0.1)
    pointer.move(*over_box)
    wait_for(lambda: heard and heard[-1] == box_hint, "the search box's hint")
    del heard[:]

    # Each step ends on a move that changes a panel, and waits for its announcement, so the
    # panel's name, read when the event arrives, is still the one announced; the moves before
    # it change nothing, and any announcement of theirs would show as one too many.
    column1 = "Column under the pointer: Rom Name"
    column2 = "Column under the pointer: MicroCode"
    steps = [
        ([(first.x + 10, row_y)], [version_hint]),
        ([(first.x + 20, row_y), (first.x + 30, row_y), (second.x + 10, row_y)],
         [version_hint, column2]),
        ([(second.x + 20, row_y), (second.x + 30, row_y), (first.x + 40, row_y)],
         [version_hint, column2, column1]),
    ]
    for moves, expected in steps:
        for point in moves:
            pointer.move(*point)
        wait_for(lambda: len(heard) >= len(expected), f"the announcement of {expected[-1]}")
        pump(0.3)
        check(heard == expected, f"announced: {heard}, expected {expected}")
    pyatspi.Registry.deregisterEventListener(on_name_change,
                                             "object:property-change:accessible-name")

    # A header's press action sorts as a click does: the first one flips to descending.
    action = headers[1].queryAction()
    check(action.nActions == 1 and action.getName(0) == "Press",
          f"header actions: {[action.getName(i) for i in range(action.nActions)]}")
    action.doAction(0)
    wait_for(lambda: rows() == [ALPHA, DELTA, CHARLIE], "the sort by MicroCode")

    # The keyboard: focus the list by clicking a row, select all, copy.
    pointer.click(first.x + 20, row_y)
    subprocess.run(["xdotool", "key", "ctrl+a", "ctrl+c"], check=True)
    expected = copied([ALPHA, DELTA, CHARLIE])
    wait_for(lambda: clipboard() == expected, "the copied rows on the clipboard")
    check(clipboard() == expected, f"clipboard: {clipboard()!r}")

    subprocess.run(["xdotool", "key", "ctrl+1"], check=True)
    wait_for(lambda: rows() == [ALPHA, CHARLIE, DELTA], "the sort by name with Ctrl+1")

    # Typing a name's first letter jumps to its row, which alone is selected then.
    selected = lambda: [r for r in range(table.nRows) if table.isRowSelected(r)]  # noqa: E731
    subprocess.run(["xdotool", "type", "d"], check=True)
    wait_for(lambda: selected() == [2], "the jump to Delta Run")

    # The places on the bus are the screen's: after a search, a click where the bus places
    # Show All shows the whole list again.
    show_all = check_screen_places(pid, window)
    find(window, pyatspi.ROLE_TEXT).queryEditableText().setTextContents("Alpha")
    find(window, pyatspi.ROLE_PUSH_BUTTON, "OK").queryAction().doAction(0)
    wait_for(lambda: rows() == [ALPHA], "the search for Alpha")
    pointer.click(*show_all)
    wait_for(lambda: len(rows()) == 3, "the whole list again after a click on Show All")


if __name__ == "__main__":
    sys.exit(main())
