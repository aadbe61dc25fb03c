"""Faults from outside the programs: a clipboard owner that answers far too slowly, the X server
going away, and the window closed in the middle of a read that never ends. Each ends the
program cleanly: the slow owner counts as an empty clipboard, a lost display ends the program
with one line and status 1 (never a crash or a hang), a close ends it with status 0.

How long a read went on is told by the chunks that the owner saw taken, not by a clock: the
owner sends each chunk a fixed time after the reader took the one before, so a machine however
slow never makes it send more."""

import os
import signal
import unittest

from Xlib import XK

from game_states import at_prompt, at_windowed_message_box, wait_echo
from hostile_session import GUI_ZINTRA, ZINTRA3, alive, start
from programs import HelperClient
from session import LOST_DISPLAY

# A read waits one second for the owner; only each 64 KiB that arrives moves its deadline (up
# to ten seconds from its start). At one byte every 0.8 s the deadline never moves: the read
# takes at most one chunk, two with the one it may be taking at its deadline. A read whose
# deadline moved at every chunk would take a dozen.
DRIP_CHUNKS = 2
# The close ends the program within 200 ms: at 64 KiB every 0.1 s, two or three chunks. The
# bound leaves the program three seconds to see the close on a busy machine; a read that went
# on to its ten seconds would take about a hundred.
CHUNKS_AFTER_CLOSE = 30


class DripOwner(HelperClient):
    """drip_owner.py on the session's display: owns CLIPBOARD, answers in chunks of `size`
    bytes, each `interval` seconds after the reader took the one before, and never ends."""

    def __init__(self, session, interval=0.8, size=1):
        super().__init__("drip_owner.py", interval, size, env=session.env)
        self.wait_line("owner")

    def taken(self, since=0):
        """The chunks taken since line `since` (an index of `lines`)."""
        return self.lines[since:].count("taken")


class SlowClipboardTest(unittest.TestCase):
    def test_a_dripping_owner_counts_as_an_empty_clipboard(self):
        s = start(self, ZINTRA3)
        at_prompt(s)
        owner = DripOwner(s)
        self.addCleanup(owner.stop)
        s.key("Return")
        owner.wait_line("requested")
        # The whole read has one deadline: nothing came in time, so the clipboard is empty and
        # the game ends, while the owner would go on dripping for ever.
        s.wait_until(lambda: not alive(s) or owner.taken() > DRIP_CHUNKS,
                     what="the read's end at its deadline")
        self.assertLessEqual(owner.taken(), DRIP_CHUNKS,
                             "the read went on past its one-second deadline")
        self.assertEqual(s.wait_exit(), 0)


class LostDisplayTest(unittest.TestCase):
    def lose_display(self, s):
        os.kill(s.x.process.pid, signal.SIGKILL)
        status = s.wait_prompt_exit("the loss of the display")
        self.assertEqual(status, 1, f"status {status}; stderr: {s.errors}")
        s.wait_error_line(LOST_DISPLAY)
        self.assertEqual(len([e for e in s.errors if LOST_DISPLAY in e]), 1, s.errors)

    def test_with_a_message_box_open(self):
        s = start(self, GUI_ZINTRA)
        at_windowed_message_box(s)
        self.lose_display(s)

    def test_during_a_clipboard_read(self):
        s = start(self, ZINTRA3)
        at_prompt(s)
        # A first guess opens the reader's own display connection.
        s.set_clipboard("slate")
        s.key("Return")
        wait_echo(s, 1)
        # Enter starts the next read while the harness holds the X server: the read waits for
        # the server's answer until the server is gone, however long the harness takes.
        s.hold_clipboard_read(XK.XK_Return)
        self.lose_display(s)


class CloseDuringLongWorkTest(unittest.TestCase):
    def test_closing_while_a_huge_guess_is_read(self):
        s = start(self, ZINTRA3)
        at_prompt(s)
        # A guess without end, in chunks of 64 KiB: each chunk that arrives keeps the read
        # going (for up to ten seconds in all), so the close comes in the middle of it.
        owner = DripOwner(s, interval=0.1, size=64 << 10)
        self.addCleanup(owner.stop)
        s.key("Return")
        owner.wait_line("requested")
        owner.wait_line("taken")
        closed_at = len(owner.lines)
        s.close_window()
        s.wait_until(lambda: not alive(s) or owner.taken(closed_at) > CHUNKS_AFTER_CLOSE,
                     what="the end of the program after the close")
        self.assertLessEqual(owner.taken(closed_at), CHUNKS_AFTER_CLOSE,
                             "the read went on after the close")
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
