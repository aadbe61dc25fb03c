"""A hostile CLIPBOARD owner at the clipboard game's reader: it destroys the reader's window during
a read (the read asks again with a new window, within its time limit), or floods that window with
property changes (the read still ends at its time limit). The only word of the list is "crane",
so the owners' "crane" wins."""

import os
import select
import signal
import subprocess
import unittest

import zintra_e2e
from hostile_session import GREEN, ZINTRA3, alive, start

HERE = os.path.dirname(os.path.abspath(__file__))

# The clipboard reader's limit for the owner's first answer (the README's "1 s to answer").
ANSWER_SECONDS = 1.0


class Owner:
    """An owner script of this folder on the session's display, which says what it did on its
    standard output, a line at a time."""

    def __init__(self, test, session, script, *args):
        self.process = subprocess.Popen(
            [zintra_e2e.XLIB_PYTHON, os.path.join(HERE, script), *map(str, args)],
            env=session.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL)
        test.addCleanup(self.stop)
        self.timeout = session.timeout
        self.said = []
        self.pending = b""
        self.wait_for("owner")

    def wait_for(self, word):
        """Waits for a line that starts with the word; returns it."""
        while True:
            while b"\n" not in self.pending:
                if not select.select([self.process.stdout], [], [], self.timeout)[0]:
                    raise zintra_e2e.HarnessError(
                        f"the clipboard owner did not say {word!r} in {self.timeout} s; it "
                        f"said {self.said}")
                data = os.read(self.process.stdout.fileno(), 4096)
                if not data:
                    raise zintra_e2e.HarnessError(
                        f"the clipboard owner ended; it said {self.said}")
                self.pending += data
            line, self.pending = self.pending.split(b"\n", 1)
            self.said.append(line.decode().strip())
            if self.said[-1].split()[0] == word:
                return self.said[-1]

    def tell(self, line):
        self.process.stdin.write(line.encode() + b"\n")
        self.process.stdin.flush()

    def stop(self):
        zintra_e2e.stop_process(self.process, group=False)
        for stream in (self.process.stdin, self.process.stdout):
            stream.close()


def leave_rules(s):
    s.key("space")
    s.wait_until(lambda: s.opened_documents(), what="the editor word file to open")


def read_from(test, script, *args, said):
    """The clipboard game, its rules left, reads the clipboard of an owner script, which has
    said `said` when this returns the session and the owner."""
    s = start(test, ZINTRA3)
    leave_rules(s)
    owner = Owner(test, s, script, *args)
    s.key("Return")
    owner.wait_for(said)
    return s, owner


def ended_or_scored(s):
    """The game has ended, or the first board row shows green letters (without waiting for a
    window that may be gone)."""
    if not alive(s):
        return True
    try:
        shot = s.conn.window_image(s.window)
    except zintra_e2e.HarnessError:  # the window has gone meanwhile
        return not alive(s)
    return shot is not None and shot.count(GREEN, (0, 24, 600, 24)) > 500


def stopped(pid):
    """Whether every thread of the process stands still."""
    tasks = f"/proc/{pid}/task"
    states = []
    for tid in os.listdir(tasks):
        try:
            with open(f"{tasks}/{tid}/stat") as f:
                states.append(f.read().rsplit(")", 1)[1].split()[0])
        except OSError:
            pass  # ended meanwhile
    return bool(states) and all(state in "Tt" for state in states)


def resume(pid):
    try:
        os.kill(pid, signal.SIGCONT)
    except ProcessLookupError:
        pass


def others(session):
    """Standard error's lines, less those of libraries that the program does not write."""
    return [e for e in session.errors if not e.startswith("CRITICAL:")]


class DestroyedReaderWindowTest(unittest.TestCase):
    def test_the_read_asks_again_with_a_new_window(self):
        for mode in ("request", "incremental"):
            with self.subTest(mode):
                s, owner = read_from(self, "window_destroying_owner.py", mode, said="destroyed")
                # An empty read would have ended the game (status 0) instead.
                s.wait_until(lambda: ended_or_scored(s), what="the winning first row")
                self.assertTrue(alive(s), f"the game ended with status {s.process.poll()}")
                owner.wait_for("answered")
                s.close_window()
                self.assertEqual(s.wait_exit(), 0)
                self.assertEqual(others(s), [])
                owner.stop()
                s.cleanup()

    def test_an_owner_that_destroys_every_window_is_an_empty_clipboard(self):
        s, _ = read_from(self, "window_destroying_owner.py", "every", said="destroyed")
        # The read asks again and again until its time limit, then counts as empty.
        self.assertEqual(s.wait_exit(), 0)
        self.assertEqual(others(s), [])


class FloodedReaderWindowTest(unittest.TestCase):
    def test_an_answer_behind_a_flood_after_the_time_limit_is_not_taken(self):
        """The game stands still (SIGSTOP, a reader slower than the flood) from the request
        until the owner has flooded the window and then answered after the read's time limit:
        when it goes on, the answer waits behind the flood's events. The flood is small, so that
        all of it and the answer are in the connection at once (the X server writes each event
        on its own, and a connection holds a few hundred): a reader that looked at its limit
        only between bursts of events would reach the answer and take it."""
        s, owner = read_from(self, "flooding_owner.py", "late", 32, ANSWER_SECONDS + 0.5,
                             said="requested")
        os.kill(s.process.pid, signal.SIGSTOP)
        self.addCleanup(resume, s.process.pid)
        s.wait_until(lambda: stopped(s.process.pid), what="the game to stand still")
        owner.tell("flood")
        owner.wait_for("answered")
        resume(s.process.pid)
        s.wait_until(lambda: ended_or_scored(s), what="the end of the game or the late guess")
        self.assertFalse(alive(s), "the answer that came after the time limit was taken")
        self.assertEqual(s.wait_exit(), 0)

    def test_an_endless_flood_is_an_owner_that_does_not_answer(self):
        """A reader slower than the flood (the sanitizers' builds) would never see its event
        queue empty."""
        s, _ = read_from(self, "flooding_owner.py", "endless", said="flooding")
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
