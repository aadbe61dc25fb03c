"""Faults from outside the programs: a clipboard owner that answers far too slowly, the X server
going away, and the window closed in the middle of a read that never ends. Each ends the
program cleanly: the slow owner counts as an empty clipboard, a lost display ends the program
with one line and status 1 (never a crash or a hang), a close ends it with status 0."""

import os
import select
import signal
import subprocess
import time
import unittest

from Xlib import XK

import zintra_e2e
from hostile_session import GUI_ZINTRA, MESSAGE_TITLE, SECRET, ZINTRA3, start, wait_echo

DRIP_OWNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "drip_owner.py")
LOST_DISPLAY = "the connection to the display was lost"


class DripOwner:
    """drip_owner.py on the session's display: owns CLIPBOARD, answers in chunks of `size`
    bytes, each `interval` seconds after the reader took the one before, and never ends."""

    def __init__(self, session, interval=0.8, size=1):
        self.process = subprocess.Popen(
            [zintra_e2e.XLIB_PYTHON, DRIP_OWNER, str(interval), str(size)], env=session.env,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
        self.timeout = session.timeout
        self.wait_for("owner")

    def wait_for(self, word):
        deadline = time.monotonic() + self.timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.process.stdout], [], [], left)[0]:
                raise zintra_e2e.HarnessError(f"the slow clipboard owner did not say {word!r}")
            line = self.process.stdout.readline().decode().strip()
            if not line:
                raise zintra_e2e.HarnessError(
                    "the slow clipboard owner ended: " + self.process.stderr.read().decode())
            if line == word:
                return

    def stop(self):
        zintra_e2e.stop_process(self.process, group=False)
        self.process.stdout.close()
        self.process.stderr.close()


def leave_rules(s):
    s.key("space")
    s.wait_until(lambda: s.opened_documents(), what="the editor word file to open")


class SlowClipboardTest(unittest.TestCase):
    def test_a_dripping_owner_counts_as_an_empty_clipboard(self):
        s = start(self, ZINTRA3)
        leave_rules(s)
        owner = DripOwner(s)
        self.addCleanup(owner.stop)
        s.key("Return")
        owner.wait_for("requested")
        # The whole read has one deadline: nothing came in time, so the clipboard is empty and
        # the game ends, while the owner would go on dripping for ever.
        self.assertEqual(s.wait_exit(), 0)


class LostDisplayTest(unittest.TestCase):
    def lose_display(self, s):
        os.kill(s.x.process.pid, signal.SIGKILL)
        status = s.wait_exit()
        self.assertEqual(status, 1, f"status {status}; stderr: {s.errors}")
        s.wait_error_line(LOST_DISPLAY)
        self.assertEqual(len([e for e in s.errors if LOST_DISPLAY in e]), 1, s.errors)

    def test_with_a_message_box_open(self):
        s = start(self, GUI_ZINTRA)
        # Enter on the rules screen checks the empty first guess box: a message box.
        s.key("Return")
        s.wait_window("^" + SECRET + "$")
        s.wait_until(lambda: s.screenshot().pixel(370, 320) == MESSAGE_TITLE,
                     what="the message box")
        self.lose_display(s)

    def test_during_a_clipboard_read(self):
        s = start(self, ZINTRA3)
        leave_rules(s)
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
        leave_rules(s)
        # A guess without end, in chunks of 64 KiB: each chunk that arrives keeps the read
        # going (for up to ten seconds in all), so the close comes in the middle of it. (A read
        # that had ended first would leave an empty guess, which ends the game with status 0
        # as well: a late close cannot fail the test.)
        owner = DripOwner(s, interval=0.1, size=64 << 10)
        self.addCleanup(owner.stop)
        s.key("Return")
        owner.wait_for("requested")
        owner.wait_for("taken")
        s.close_window()
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
