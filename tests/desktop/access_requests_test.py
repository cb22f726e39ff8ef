"""What screen readers ask of the main window's list and search box, through the accessibility
bus on a real X server, including what Qt 6.4's own interfaces would crash or freeze on: a
table request for a row or column that is not there, a word or sentence of the search box at
its end or at -1. Runs under tests/desktop/with-desktop.sh --a11y:

    access_requests_test.py requests VIEWER_EXECUTABLE
    access_requests_test.py session VIEWER_EXECUTABLE

`requests`: each request on a fresh viewer, then all of them after a search that leaves no
rows, after Show All on 2,000 rows and with the search box empty: each is answered (a reply
within 2 s; a request that gets none has frozen the viewer) and the viewer still answers
afterwards. `session`: clicks, keys, searches and resizes with a stand-in screen reader
listening and asking, as screen readers do, about every object an event names; the viewer
writes none of the warnings Qt writes when it is sent an update for a cell that is not there.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Atspi, GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "install"))
import shown_list  # noqa: E402
from list_access_test import pump  # noqa: E402
import bus_checks  # noqa: E402
from bus_checks import check, failures  # noqa: E402

# How long a request may go unanswered before the viewer counts as frozen: Qt answers these
# at once, a frozen viewer never.
REPLY_SECONDS = 2
DEADLINE_SECONDS = 30
ROWS = 2000
TYPED = "hello world"

# The warnings Qt writes when an update or a request names a cell that is not there.
WARNINGS = ("QAccessibleTree::indexFromLogical: invalid index",
            "Requested invalid tree cell",
            "QAccessibleTable::indexOfChild invalid child",
            "QAccessibleTable::child: Invalid index",
            "QAccessibleTable::cellAt: invalid index")

BOUNDARIES = [pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START,
              pyatspi.TEXT_BOUNDARY_WORD_END, pyatspi.TEXT_BOUNDARY_SENTENCE_START,
              pyatspi.TEXT_BOUNDARY_SENTENCE_END, pyatspi.TEXT_BOUNDARY_LINE_START,
              pyatspi.TEXT_BOUNDARY_LINE_END]

# The list's own roles; a search for a control does not go through its thousands of cells.
LIST_ROLES = {pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE}


def find(accessible, role, name_start=""):
    """The first object of `role` whose name starts with `name_start` below `accessible`,
    the list's cells passed over; None if there is none."""
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        if child.getRole() == role and child.name.startswith(name_start):
            return child
        if child.getRole() not in LIST_ROLES:
            found = find(child, role, name_start)
            if found is not None:
                return found
    return None


class Viewer:
    """One viewer on a list of `ROWS` numbered ROMs, from a directory of its own, with its
    main window, list and search box as the bus shows them."""

    def __init__(self, executable, output):
        self.work = tempfile.mkdtemp()
        shutil.copy(executable, os.path.join(self.work, "vantorcl"))
        digits = len(str(ROWS - 1))
        files = {"romdb.dat": "".join(f"Rom {i:0{digits}} (U)\r\n" for i in range(ROWS)),
                 "rominfo.dat": "[Rom0001(U)]\r\nMICROCODE=PLYEX\r\npl=3\r\n",
                 "vantorcl.ini": "[SETTINGS]\r\nclversion=2.5\r\nfirstime=0\r\n"}
        for name, text in files.items():
            with open(os.path.join(self.work, name), "w", newline="") as f:
                f.write(text)
        self.process = subprocess.Popen([os.path.join(self.work, "vantorcl")], cwd=self.work,
                                        stdout=output, stderr=subprocess.STDOUT)
        self.window, self.table = shown_list.wait_for_list(self.process.pid, DEADLINE_SECONDS)
        if self.table is None:
            raise RuntimeError("no main window was shown")
        self.list = next(a for a in (find(self.window, r) for r in LIST_ROLES) if a is not None)
        self.box = find(self.window, pyatspi.ROLE_TEXT)
        self.ok = find(self.window, pyatspi.ROLE_PUSH_BUTTON, "OK")
        self.show_all = find(self.window, pyatspi.ROLE_PUSH_BUTTON, "Show All")

    def answers(self):
        """Whether the viewer still runs and answers the bus."""
        try:
            return self.process.poll() is None and self.window.name.startswith(
                shown_list.CAPTION_START)
        except GLib.GError:
            return False

    def type_text(self, text):
        self.box.queryEditableText().setTextContents(text)

    def search(self, keyword):
        self.type_text(keyword)
        self.ok.queryAction().doAction(0)
        wait(lambda: self.table.nRows == 0 if keyword == "zzz" else True, "the search")

    def press_show_all(self):
        self.show_all.queryAction().doAction(0)
        wait(lambda: self.table.nRows == ROWS, "Show All")

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        shutil.rmtree(self.work, ignore_errors=True)


def wait(condition, what):
    return bus_checks.wait_for(condition, what, DEADLINE_SECONDS, pump)


def unanswered(error):
    """Whether a failed request got no reply at all, rather than an error as its answer."""
    text = str(error)
    return ("Did not receive a reply" in text or "disconnected" in text
            or "no longer exists" in text)


def text_requests():
    """Every item request of the search box: each boundary, at offsets -1, 0, inside, at the
    end and beyond, at, before and after. The first three froze Qt's own."""
    end = len(TYPED)
    chosen = [("word at the end", "getTextAtOffset", end, pyatspi.TEXT_BOUNDARY_WORD_START),
              ("word at -1", "getTextAtOffset", -1, pyatspi.TEXT_BOUNDARY_WORD_START),
              ("sentence at the end", "getTextAtOffset", end,
               pyatspi.TEXT_BOUNDARY_SENTENCE_START)]
    sweep = [(f"{name} {offset} {boundary}", name, offset, boundary)
             for name in ("getTextAtOffset", "getTextBeforeOffset", "getTextAfterOffset")
             for offset in (-1, 0, 5, end, end + 3) for boundary in BOUNDARIES]
    return [(label, (lambda v, n=name, o=offset, b=boundary:
                     getattr(v.box.queryText(), n)(o, b)))
            for label, name, offset, boundary in chosen + sweep]


def table_requests():
    """Table requests for rows, columns and indexes that are not there, and row 0. The first
    five crashed Qt's own."""
    past = lambda v: v.table.nRows  # noqa: E731
    return [
        ("GetRowExtentAt past the last row", lambda v: v.table.getRowExtentAt(past(v), 0)),
        ("GetColumnExtentAt past the last row", lambda v: v.table.getColumnExtentAt(past(v), 0)),
        ("IsSelected past the last row", lambda v: v.table.isSelected(past(v), 0)),
        ("GetRowColumnExtentsAtIndex too large",
         lambda v: v.table.getRowColumnExtentsAtIndex(5 * past(v) + 100)),
        ("GetRowExtentAt(-1, -1)", lambda v: v.table.getRowExtentAt(-1, -1)),
        ("GetRowExtentAt(0, 0)", lambda v: v.table.getRowExtentAt(0, 0)),
        ("GetColumnExtentAt past the last column", lambda v: v.table.getColumnExtentAt(0, 9)),
        ("GetRowHeader past the last row", lambda v: v.table.getRowHeader(past(v))),
        ("GetColumnHeader past the last column", lambda v: v.table.getColumnHeader(9)),
        ("IsRowSelected(-1)", lambda v: v.table.isRowSelected(-1)),
        ("AddRowSelection past the last row", lambda v: v.table.addRowSelection(past(v))),
        ("GetIndexAt past the last row", lambda v: v.table.getIndexAt(past(v), 0)),
        ("GetRowColumnExtentsAtIndex(-1)", lambda v: v.table.getRowColumnExtentsAtIndex(-1)),
        ("GetChildAtIndex past the last",
         lambda v: v.list.getChildAtIndex(v.list.childCount + 5)),
    ]


def ask(viewer, label, request, state):
    """Sends one request; records a failure when it gets no reply or the viewer dies, and
    returns whether the viewer still answers."""
    try:
        request(viewer)
    except GLib.GError as error:
        check(not unanswered(error), f"{label} ({state}): no answer: {error}")
    return check(viewer.answers(), f"{label} ({state}): the viewer no longer answers")


def check_out_of_range_answers(viewer, state):
    """An answer that does not make up a cell: no extent, not selected."""
    rows = viewer.table.nRows
    check(viewer.table.getRowExtentAt(rows, 0) == 0, f"row extent past the last ({state})")
    check(not viewer.table.isSelected(rows, 0), f"selected past the last ({state})")
    extents = viewer.table.getRowColumnExtentsAtIndex(5 * rows + 100)
    check(list(extents)[3:] == [0, 0, False], f"extents of a too large index ({state}): "
                                              f"{extents}")


def check_column_header(viewer, state):
    """The table's column header is the list's own header object, with its Press action."""
    header = viewer.table.getColumnHeader(1)
    children = [viewer.list.getChildAtIndex(i) for i in range(5)]
    if not check(header is not None and
                 all(c.getRole() == pyatspi.ROLE_TABLE_COLUMN_HEADER for c in children),
                 f"column header ({state})"):
        return
    action = header.queryAction()
    check(action.nActions == 1 and action.getName(0) == "Press",
          f"the column header's actions ({state})")
    check(header.path == children[1].path,
          f"the column header is the list's child ({state}): {header.path} {children[1].path}")


def check_last_word(viewer, state):
    """The word before the end of the box's text is its last word, as a word echo reads it."""
    text = viewer.box.queryText()
    end = text.characterCount
    item = tuple(text.getTextBeforeOffset(end, pyatspi.TEXT_BOUNDARY_WORD_START))
    expected = ("world", 6, 11) if end else ("", 0, 0)
    check(item == expected, f"the word before the end ({state}): {item}")


def run_requests(executable):
    requests = table_requests() + text_requests()
    # Each of the requests that Qt's own interfaces crash or freeze on, on a fresh viewer.
    for label, request in requests[:5] + text_requests()[:3]:
        viewer = Viewer(executable, subprocess.DEVNULL)
        try:
            viewer.type_text(TYPED)
            ask(viewer, label, request, "fresh")
        finally:
            viewer.close()
    states = [
        ("after a search that leaves no rows", lambda v: (v.search("zzz"), v.type_text(TYPED))),
        (f"after Show All on {ROWS} rows",
         lambda v: (v.search("Rom 1"), v.press_show_all(), v.type_text(TYPED))),
        ("with the search box empty", lambda v: v.type_text("")),
    ]
    for state, reach in states:
        viewer = Viewer(executable, subprocess.DEVNULL)
        try:
            reach(viewer)
            # A viewer that no longer answers would only make every later request wait.
            if all(ask(viewer, label, request, state) for label, request in requests):
                check_out_of_range_answers(viewer, state)
                check_column_header(viewer, state)
                check_last_word(viewer, state)
        finally:
            viewer.close()


def run_session(executable):
    output = tempfile.TemporaryFile()
    viewer = Viewer(executable, output)
    asked = []

    # The stand-in screen reader: for every event, what a screen reader asks of its object.
    def on_event(event):
        source = event.source
        try:
            source.name, source.getRole(), source.getState(), source.getIndexInParent()
            interfaces = source.get_interfaces()
            if "TableCell" in interfaces:
                # A cell is announced with its column's header, and its row and column.
                cell = source.queryTableCell()
                row, column = cell.position
                cell.getColumnHeaderCells()
                viewer.table.getColumnHeader(column), viewer.table.getRowHeader(row)
                viewer.table.isSelected(row, column)
            # Where the event lies: the list's columns, by their headers.
            table = viewer.table
            for column in range(table.nColumns):
                table.getColumnHeader(column)
            if "Table" in interfaces:
                table = source.queryTable()
                if table.nRows > 0:
                    table.getAccessibleAt(0, 0), table.getRowExtentAt(0, 0)
                    table.isSelected(0, 0), table.getRowColumnExtentsAtIndex(0)
            asked.append(event.type)
        except (GLib.GError, NotImplementedError, AttributeError):
            pass

    # Every kind of event, as a screen reader that follows the whole window listens.
    kinds = ["object:", "focus:", "window:"]
    for kind in kinds:
        pyatspi.Registry.registerEventListener(on_event, kind)
    try:
        window_id = subprocess.run(["xdotool", "search", "--pid", str(viewer.process.pid),
                                    "--name", "Vantor"], capture_output=True, text=True,
                                   check=True).stdout.split()[-1]
        place = viewer.window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        row = (place.x + 60, place.y + 90)

        def xdotool(*args):
            subprocess.run(["xdotool", *args], check=True)
            pump(0.15)

        for _ in range(2):
            xdotool("mousemove", str(row[0]), str(row[1]), "click", "1")
            xdotool("key", "Down", "Down", "Next", "End", "Home", "ctrl+a", "ctrl+1")
            viewer.search("zzz")
            xdotool("mousemove", str(row[0]), str(row[1]), "click", "1")
            xdotool("key", "Down", "ctrl+a", "End")
            viewer.search("Rom 01")
            xdotool("mousemove", str(row[0]), str(row[1]), "click", "1")
            xdotool("key", "Down", "Up", "ctrl+3", "ctrl+3")
            viewer.press_show_all()
            xdotool("key", "End", "Up", "Home")
            xdotool("windowsize", window_id, "420", "260")
            xdotool("windowsize", window_id, "760", "520")
            viewer.search("zzz")
            viewer.press_show_all()
        pump(0.5)
        check(asked, "the stand-in screen reader heard no event")
        print(f"the stand-in screen reader heard {len(asked)} events of {len(set(asked))} kinds")
        check(viewer.answers(), "the viewer no longer answers after the session")
    finally:
        viewer.close()
    output.seek(0)
    written = output.read().decode("utf-8", "replace")
    found = [line for line in written.splitlines() if any(w in line for w in WARNINGS)]
    check(not found, f"{len(found)} warnings, the first: {found[:3]}")


def main():
    mode, executable = sys.argv[1], sys.argv[2]
    Atspi.set_timeout(REPLY_SECONDS * 1000, DEADLINE_SECONDS * 1000)
    started = time.monotonic()
    {"requests": run_requests, "session": run_session}[mode](executable)
    print(f"{mode}: {time.monotonic() - started:.1f} s, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
