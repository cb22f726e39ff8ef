"""What a blind user hears: the real screen reader (Orca, speaking through speech-dispatcher
and espeak-ng into a null sound device) reads the main window while the keys a user presses
are sent to it, and each step checks what Orca said, as its debug log writes it ("SPEECH
OUTPUT" lines). Runs under tests/desktop/with-desktop.sh --a11y (openbox, a session bus of
its own):

    orca_speech_test.py VIEWER_EXECUTABLE

Orca runs once per user and refuses to start beside another one: this test runs alone, with
a home and XDG folders of its own, and ends the Orca and speech-dispatcher it started (and
no other). With another Orca of the user running it skips (status 77).
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "install"))
import shown_list  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bus_checks  # noqa: E402
from bus_checks import check, failures  # noqa: E402

DEADLINE_SECONDS = 60
SKIP = 77

LIST_FILE = "Delta Run (U)\r\nAlpha Quest (E)\r\nCharlie Cup (J)\r\nLava Lab (E)\r\n"
INFO_FILE = ("[DeltaRun(U)]\r\nMICROCODE=PLYEX\r\npl=3\r\nRS=70%\r\nCOMMENT=fog\r\n"
             "[AlphaQuest(E)]\r\nMICROCODE=VSPEX\r\npl=5\r\nRS=100%\r\nCOMMENT=fine\r\n"
             "[CharlieCup(J)]\r\nMICROCODE=Custom\r\npl=1\r\nRS=20%\r\nCOMMENT=slow\r\n"
             "[LavaLab(E)]\r\nMICROCODE=PLYEX\r\npl=4\r\nRS=90%\r\nCOMMENT=hot\r\n")
SETTINGS_FILE = "[SETTINGS]\r\nclversion=3.14\r\nfirstime=0\r\n"

# An utterance, as Orca's debug log writes it: its lines after the first are indented by 18
# spaces, and the voice may follow it, alone or in a list ("'Zzz'[{'established': False}]").
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: ?\[?\{[^{}]*\}\]?)?$(?!\n {18})",
                    re.MULTILINE | re.DOTALL)
CONTINUED = "\n" + " " * 18

# Debian's Orca as its own command runs it, with its debug log written line by line: "orca
# --debug" keeps the log in a buffer of its own, which shows what was said only long after.
ORCA_LINE_LOGGED = """
import runpy, sys
import orca.debug as debug
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)
sys.argv = ["orca"] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""

class Unheard(Exception):
    pass


def other_orcas():
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                           capture_output=True, text=True)
    return found.stdout.split()


class Orca:
    """speech-dispatcher and Orca, each started here in a home of this test's own, and
    Orca's debug log, read as it grows."""

    def __init__(self, home):
        self.home = home
        self.env = dict(os.environ)
        for name, sub in (("HOME", ""), ("XDG_CONFIG_HOME", "config"),
                          ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache"),
                          ("XDG_STATE_HOME", "state")):
            path = os.path.join(home, sub)
            os.makedirs(path, exist_ok=True)
            self.env[name] = path
        # Every sound into ALSA's null device.
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        self.env["GSETTINGS_BACKEND"] = "memory"
        runtime = self.env.get("XDG_RUNTIME_DIR") or os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        self.env["XDG_RUNTIME_DIR"] = runtime
        self.socket = os.path.join(home, "speechd.sock")
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + self.socket
        self.log_path = os.path.join(home, "orca-debug.out")
        self.speechd = None
        self.orca = None
        self.read = 0  # how many spoken lines were taken by the steps

    def start(self):
        config = os.path.join(self.home, "speechd")
        shutil.copytree("/etc/speech-dispatcher", config)
        with open(os.path.join(config, "speechd.conf"), "a") as f:
            f.write('\nAudioOutputMethod "alsa"\nDefaultModule espeak-ng\n'
                    'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n')
        self.speechd = subprocess.Popen(
            ["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config,
             "--communication-method", "unix_socket", "--socket-path", self.socket,
             "--pid-file", os.path.join(self.home, "speechd.pid"),
             "--log-dir", os.path.join(self.home, "speechd-log")],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_for(lambda: os.path.exists(self.socket), "speech-dispatcher's socket"):
            return False
        prefs = os.path.join(self.home, "orca")
        os.makedirs(prefs)
        self.orca = subprocess.Popen(
            [sys.executable, "-c", ORCA_LINE_LOGGED, self.log_path, "--user-prefs", prefs],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Ready once its registry runs and it has said so.
        return wait_for(lambda: "ORCA: Starting registry" in self.log()
                        and "Screen reader on" in " ".join(self.spoken()),
                        "Orca's start")

    def stop(self):
        for process in (self.orca, self.speechd):
            if process is None:
                continue
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=DEADLINE_SECONDS)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def log(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def spoken(self):
        return [m.group(1).replace(CONTINUED, "\n") for m in SPOKEN.finditer(self.log())]

    def heard(self, *expected):
        """Waits until Orca has said each of `expected` (parts of utterances), in this order,
        after what earlier steps took; takes what it said up to the last one and returns it
        (the utterances)."""
        found = []

        def said():
            lines = self.spoken()[self.read:]
            at = 0
            found.clear()
            for part in expected:
                while at < len(lines) and part not in lines[at]:
                    at += 1
                if at == len(lines):
                    return False
                found.append(at)
                at += 1
            return True

        if not wait_for(said, f"Orca to say {expected}"):
            # What follows depends on this step.
            raise Unheard(f"after the earlier steps Orca said {self.spoken()[self.read:]}")
        lines = self.spoken()[self.read:self.read + found[-1] + 1]
        self.read += found[-1] + 1
        return lines


def wait_for(condition, what):
    return bus_checks.wait_for(condition, what, DEADLINE_SECONDS)


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", text], check=True)


def main():
    viewer = sys.argv[1]
    if other_orcas():
        print("orca_speech_test: another Orca of this user runs; skipped", file=sys.stderr)
        return SKIP
    work = tempfile.mkdtemp()
    orca = Orca(os.path.join(work, "home"))
    process = None
    try:
        app = os.path.join(work, "app")
        os.makedirs(app)
        shutil.copy(viewer, os.path.join(app, "vantorcl"))
        for name, text in (("romdb.dat", LIST_FILE), ("rominfo.dat", INFO_FILE),
                           ("vantorcl.ini", SETTINGS_FILE)):
            with open(os.path.join(app, name), "w", newline="") as f:
                f.write(text)
        if not orca.start():
            print(orca.log()[-4000:], file=sys.stderr)
            return 1
        process = subprocess.Popen([os.path.join(app, "vantorcl")], cwd=app)
        window, table = shown_list.wait_for_list(process.pid, DEADLINE_SECONDS)
        if not check(table is not None, "the main window shown"):
            return 1
        try:
            run(orca, window, table)
        except Unheard as unheard:
            print(unheard, file=sys.stderr)
    finally:
        # Orca ends first, while the program it reads still answers it.
        orca.stop()
        # Orca's whole debug log, kept where the developer asks for it.
        if os.environ.get("VANTORCL_ORCA_LOG") and os.path.exists(orca.log_path):
            shutil.copy(orca.log_path, os.environ["VANTORCL_ORCA_LOG"])
        if process is not None:
            process.kill()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


def find(accessible, role, name):
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        if child.getRole() == role and child.name == name:
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def middle(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def said_once(orca, utterance):
    count = orca.spoken().count(utterance)
    check(count == 1, f"{utterance!r} said {count} times")


def run(orca, window, table):
    # The window, the list with its description, then its current row; then the rows, read
    # in full.
    orca.heard("Vantor compatibility List Version 3.14 frame", "Compatibility list tree",
               "One row per game", "Delta Run (U), PLYEX, 3, 70%, fog")
    keys("Down")
    orca.heard("Alpha Quest (E)", "VSPEX", "5", "100%", "fine")

    # A sort says the column, the direction and the first row; by the keys as by a header's
    # press action, which also tells the header's sort state.
    keys("ctrl+1")
    orca.heard("Sorted by RomName, descending; first Lava Lab (E)")
    keys("ctrl+1")
    orca.heard("Sorted by RomName, ascending; first Alpha Quest (E)")
    micro_code = find(window, pyatspi.ROLE_TABLE_COLUMN_HEADER, "MicroCode")
    micro_code.queryAction().doAction(0)
    orca.heard("Sorted by MicroCode, descending; first Alpha Quest (E)")
    check(micro_code.description == "sorted descending",
          f"the sorted header's description: {micro_code.description!r}")

    # A hint is said once when it changes, not on every move over the same control.
    show_all = find(window, pyatspi.ROLE_PUSH_BUTTON, "Show All")
    box = show_all.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    search_box = find(window, pyatspi.ROLE_TEXT, "Search:")
    for x in (box.x + 4, box.x + box.width // 2):
        subprocess.run(["xdotool", "mousemove", str(x), str(box.y + box.height // 2)],
                       check=True)
    orca.heard("Show all the roms")
    subprocess.run(["xdotool", "mousemove", *map(str, middle(search_box))], check=True)
    orca.heard("Type here the criterias to search the rom list")
    said_once(orca, "Show all the roms.")

    # A search says how many games it shows, found or not; Show All too.
    keys("Tab")
    orca.heard("Show All push button")
    # The empty search box is read as it is entered (Qt 6.4 tells of its caret first).
    keys("Tab")
    orca.heard("Search: text")
    type_text("Lava")
    keys("Tab")
    orca.heard("OK push button")
    keys("space")
    orca.heard("1 game")
    keys("shift+Tab", "ctrl+a")
    type_text("Zzz")
    keys("Tab", "space")
    orca.heard("no game found")
    # An empty search box: the message box is read as it opens, its text once; closed, the
    # window and the button that raised it, which has the focus again.
    keys("shift+Tab", "ctrl+a", "BackSpace")
    wait_for(lambda: search_box.queryText().characterCount == 0, "the search box emptied")
    keys("Tab", "space")
    message = orca.heard("alert VantorCL", "You need to put a keyword for searching",
                         "OK push button")
    said = sum(line.count("You need to put a keyword for searching") for line in message)
    check(said == 1, f"the message said {said} times: {message}")
    # The refused search left the rows as they were: no count is said for it.
    keys("Return")
    closed = orca.heard("Vantor compatibility List Version 3.14 frame", "OK push button")
    keys("shift+Tab", "shift+Tab")
    closed += orca.heard("Show All push button")
    check(not any(re.match(r"(no game found|\d+ games?)\.?$", line) for line in closed),
          f"a count said for the refused search: {closed}")
    keys("space")
    orca.heard("4 games")

    # Back in the list: its current row, and not its description again.
    keys("Tab", "Tab", "Tab")
    back = orca.heard("Compatibility list tree", "Alpha Quest (E)", "VSPEX")
    check(not any("One row per game" in line for line in back),
          f"the list's description said again: {back}")

    # The legend, from the menu bar, read whole; closed, the list's current row again.
    keys("F10")
    orca.heard("File")
    keys("Right")
    orca.heard("Help")
    keys("Down")
    orca.heard("About Playability Level")
    keys("Return")
    legend = orca.heard("About Playability Level dialog Playability Legend:")[-1]
    for level in ("0 = Doesn't work at all.", "2 = Works, but completely Unplayable",
                  "5=Works and fully playable, of course i did not tested all games untill "
                  "the end, so i may have some mistakes."):
        check(level in legend, f"the legend without {level!r}: {legend!r}")
    keys("alt+F4")
    orca.heard("Alpha Quest (E)")

    # The About box, every text of it said once as it opens, and its button.
    keys("F10", "Right", "Down", "Down")
    orca.heard("About VantorCL")
    keys("Return")
    about = orca.heard("About VantorCL dialog", "OK push button")
    opening = " ".join(about)
    for text in ("VantorCL", "Version 1.1.54", "Vantor Compatibility List version 3.14"):
        count = opening.replace("About VantorCL", "").count(text)
        check(count == 1, f"{text!r} said {count} times as the About box opened: {about}")
    keys("Return")
    orca.heard("Alpha Quest (E)")

    # The context menu is read as it opens (with rows selected, so that Copy is on).
    keys("ctrl+a")
    wait_for(lambda: table.nSelectedRows == 4, "every row selected")
    keys("Menu")
    orca.heard("Copy")
    said_once(orca, "One row per game: name, microcode, playability level, relative speed "
              "and comment. Ctrl+1 to Ctrl+5 sort by a column, Ctrl+C copies the selected rows.")


if __name__ == "__main__":
    sys.exit(main())
