"""A hostile CLIPBOARD owner at the clipboard game's reader: it destroys the reader's window during
a read (the read asks again with a new window, within its time limit), or floods that window with
property changes (the read still ends at its time limit). The only word of the list is "crane",
so the owners' "crane" wins."""

import os
import signal
import unittest

from game_states import at_prompt, board_row_green
from hostile_session import ZINTRA3, alive, start
from programs import HarnessError, HelperClient

# The clipboard reader's limit for the owner's first answer: it promises to take an answer that
# starts within a second of its request, and no later one.
ANSWER_SECONDS = 1.0


def read_from(test, script, *args, said):
    """The clipboard game, its rules left, reads the clipboard of an owner script, which has
    said `said` (the first word of a line) when this returns the session and the owner."""
    s = start(test, ZINTRA3)
    at_prompt(s)
    owner = HelperClient(script, *args, env=s.env)
    test.addCleanup(owner.stop)
    owner.wait_line("owner")
    s.key("Return")
    owner.wait_line(lambda line: line.split()[0] == said, what=repr(said))
    return s, owner


def ended_or_scored(s):
    """The game has ended, or the first board row shows green letters (without waiting for a
    window that may be gone)."""
    if not alive(s):
        return True
    try:
        shot = s.conn.window_image(s.window)
    except HarnessError:  # the window has gone meanwhile
        return not alive(s)
    return shot is not None and board_row_green(s, shot=shot) > 500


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


class DestroyedReaderWindowTest(unittest.TestCase):
    def test_the_read_asks_again_with_a_new_window(self):
        for mode in ("request", "incremental"):
            with self.subTest(mode):
                s, owner = read_from(self, "window_destroying_owner.py", mode, said="destroyed")
                # An empty read would have ended the game (status 0) instead.
                s.wait_until(lambda: ended_or_scored(s), what="the winning first row")
                self.assertTrue(alive(s), f"the game ended with status {s.process.poll()}")
                owner.wait_line("answered")
                s.close_window()
                self.assertEqual(s.wait_exit(), 0)
                self.assertEqual(s.program_errors(), [])
                owner.stop()
                s.cleanup()

    def test_an_owner_that_destroys_every_window_is_an_empty_clipboard(self):
        s, _ = read_from(self, "window_destroying_owner.py", "every", said="destroyed")
        # The read asks again and again until its time limit, then counts as empty.
        self.assertEqual(s.wait_exit(), 0)
        self.assertEqual(s.program_errors(), [])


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
        owner.wait_line("answered")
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
