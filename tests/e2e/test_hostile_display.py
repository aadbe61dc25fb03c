"""Faults from outside the programs: a clipboard owner that answers far too slowly, the X server
going away, and the window closed in the middle of long work. Each ends the program cleanly:
the slow owner counts as an empty clipboard, a lost display ends the program with one line and
status 1 (never a crash or a hang), a close ends it with status 0."""

import os
import select
import signal
import subprocess
import time
import unittest

import zintra_e2e
from hostile_session import GUI_ZINTRA, MESSAGE_TITLE, SECRET, ZINTRA3, start

DRIP_OWNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "drip_owner.py")
# The interpreter that has Debian's python3-xlib, which the slow owner speaks X with.
XLIB_PYTHON = os.environ.get("ZINTRA_XLIB_PYTHON", "/usr/bin/python3")
LOST_DISPLAY = "the connection to the display was lost"


class DripOwner:
    """drip_owner.py on the session's display: owns CLIPBOARD, answers one byte at a time."""

    def __init__(self, session, interval=0.8):
        self.process = subprocess.Popen([XLIB_PYTHON, DRIP_OWNER, str(interval)],
                                        env=session.env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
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
        owner = DripOwner(s, interval=5)
        self.addCleanup(owner.stop)
        s.key("Return")
        owner.wait_for("requested")
        self.lose_display(s)


def cpu_seconds(s):
    """The processor time that the program has used so far."""
    with open(f"/proc/{s.process.pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class CloseDuringLongWorkTest(unittest.TestCase):
    def test_closing_while_a_huge_guess_is_echoed(self):
        s = start(self, ZINTRA3)
        leave_rules(s)
        prompt_row = (0, 22 * 16, 600, 16)
        s.wait_until(lambda: s.screenshot().count((0, 0, 0), prompt_row) < 600 * 16,
                     what="the prompt")
        s.set_clipboard(b"abcdefghij" * (6 << 20))  # 60 MB: an echo of half a minute
        before = cpu_seconds(s)
        s.key("Return")
        # The echo is one long print: busy printing, the program shows nothing new.
        s.wait_until(lambda: cpu_seconds(s) > before + 0.5, what="the echo under way")
        s.close_window()
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
