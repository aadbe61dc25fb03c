"""A Session of the runtime's probe program, ready for input."""

import unittest

from programs import PROBE
from session import Session

# The probe's picture on its 320 x 200 screen.
RED = (255, 0, 0)
BLUE = (0, 0, 255)
GREEN = (0, 255, 0)
WHITE = (255, 255, 255)
CYAN = (0, 255, 255)


def start(test, **kwargs):
    """Starts the probe, waits for its window and its first frame; closed when the test ends."""
    if PROBE is None:
        raise unittest.SkipTest("the probe program was not built")
    session = Session(PROBE, **kwargs)
    test.addCleanup(session.cleanup)
    session.wait_line("^ready$")
    session.wait_window("^Zintra probe$")
    session.wait_pixel(15, 15, GREEN, what="the probe's picture")
    return session


def command(session, letter, reply):
    """Types a command letter and waits for the probe's answer line."""
    start_line = len(session.lines)
    session.key(letter)
    return session.wait_line(reply, start=start_line)
