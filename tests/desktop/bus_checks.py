"""What the desktop tests written in Python share: failures recorded without ending the test,
and waits for a state (never for a duration) that record a failure when the state does not
come within the deadline."""

import sys
import time

failures = []


def check(condition, message):
    """Records `message` as a failure unless `condition` holds; returns `condition`."""
    if not condition:
        failures.append(message)
        print("FAIL: " + message, file=sys.stderr)
    return condition


def wait_for(condition, what, seconds, pump=None):
    """Waits until `condition()` holds, calling `pump()` first each time round (to let events
    from the bus arrive); records a failure if it does not within `seconds`. A condition that
    raises (the tree changed while it was read) does not hold yet. Returns whether it held."""
    deadline = time.monotonic() + seconds
    while True:
        if pump is not None:
            pump()
        try:
            if condition():
                return True
        except Exception:
            pass
        if time.monotonic() > deadline:
            return check(False, "timed out waiting for " + what)
        time.sleep(0.05)
