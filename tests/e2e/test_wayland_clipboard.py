"""The clipboard game reading the Wayland clipboard from sources that answer late, slowly or
far too much (the tests' own source, wayland_source/, offering its text on weston's clipboard
before the game starts): the same limits as on X11. A late answer within the second is the
guess; a dripping one ends the read by its deadline, as an empty clipboard; the compositor going
away in the middle of a read ends the game at once, with one line and status 1; of a 128 MiB
answer at most 64 MiB is read, within bounded memory, and the game goes on with it."""

import unittest

from game_states import (CLIPBOARD_GREEN, CLIPBOARD_YELLOW, at_prompt, coloured_runs, wait_echo,
                         wait_rules)
from hostile_session import ZINTRA3, start
from programs import HarnessError, HelperClient, program_path
from session import LOST_DISPLAY
from wayland_session import WaylandSession

SOURCE = program_path("ZINTRA_WAYLAND_SOURCE")
MAX_TEXT = 64 << 20  # the most that a read takes
PIPE_SLACK = 1 << 20  # what a pipe may hold beyond what the reader took


class SourceSession(WaylandSession):
    """A Wayland session whose clipboard is offered by wayland_source (`source`, a helper
    client): `clipboard` is its argument list. The source sets the selection before the game
    starts, so that the game's window is told of it when the keyboard focus comes to it."""

    def _offer_clipboard(self, args, env):
        self.source = HelperClient(SOURCE, *args, env=env)
        self.source.wait_line("selection")

    def said(self, word):
        """Waits for the source's line that starts with `word` and returns it; an answer that
        ended ("done", "closed") before it fails at once."""
        def accept(line):
            if line.startswith(word):
                return True
            if line.split()[:1] in (["done"], ["closed"]):
                raise HarnessError(f"the Wayland source said {line!r}, not {word!r}")
            return False
        return self.source.lines[self.source.wait_line(accept, what=repr(word))]

    def cleanup(self):
        if getattr(self, "source", None) is not None:
            self.source.stop()
        super().cleanup()


def written(line):
    return int(line.split()[1])


class WaylandClipboardTest(unittest.TestCase):
    def setUp(self):
        if SOURCE is None:
            self.skipTest("wayland_source is not built")

    def at_prompt(self, *source_args):
        """The clipboard game at its prompt, waiting for Enter; the source's selection set."""
        s = start(self, ZINTRA3, session_class=SourceSession, clipboard=source_args)
        wait_rules(s)
        at_prompt(s)
        return s

    def test_a_late_answer_is_the_guess(self):
        for delay_ms in (30, 100, 500):
            with self.subTest(delay_ms=delay_ms):
                s = self.at_prompt("nacre", delay_ms)
                s.key("Return")
                # "nacre" against "crane": four letters in the wrong place, the last right.
                expected = [CLIPBOARD_YELLOW, CLIPBOARD_GREEN]
                s.wait_screenshot(
                    lambda shot: [r[0] for r in coloured_runs(shot, 24)] == expected,
                    what="the board row yellow, then green",
                    describe=lambda shot: coloured_runs(shot, 24))
                s.said("done")
                s.cleanup()

    def test_a_dripping_answer_counts_as_an_empty_clipboard(self):
        # One byte every 2 ms at most, for ever: the read's one deadline, a second after it
        # asked, passes long before 64 KiB have come, and the game ends as for an empty
        # clipboard. The source, however fast it runs, cannot have written 1.5 s of its drip by
        # then.
        s = self.at_prompt("", 0, 1, 2, -1)
        s.key("Return")
        s.said("requested")
        self.assertEqual(s.wait_exit(), 0, s.errors)
        closed = written(s.said("closed"))
        print(f"dripping: {closed} bytes written before the read ended", flush=True)
        self.assertLess(closed, 750, "bytes dripped before the read ended")

    def test_the_compositor_lost_in_the_middle_of_a_read(self):
        # 64 KiB every 100 ms for ever: each chunk keeps the read going (for up to ten seconds
        # in all), so the compositor goes in the middle of it; the game notices at once.
        s = self.at_prompt("", 0, 64 << 10, 100, -1)
        s.key("Return")
        # The pipe holds one chunk: the second is written once the game has taken the first.
        s.said(f"wrote {128 << 10}")
        s.kill_compositor()
        status = s.wait_prompt_exit("the compositor's end")
        self.assertEqual(status, 1, f"status {status}; stderr: {s.errors}")
        self.assertEqual(len([e for e in s.errors if LOST_DISPLAY in e]), 1, s.errors)
        closed = s.said("closed")
        after = len([line for line in s.source.lines if line.startswith("wrote")]) - 2
        print(f"compositor lost: {closed}, {after} chunks written after the first two",
              flush=True)

    def test_a_huge_answer_is_cut(self):
        s = self.at_prompt("", 0, 1 << 20, 0, 128 << 20)
        s.key("Return")
        closed = written(s.said("closed"))
        self.assertLessEqual(closed, MAX_TEXT + PIPE_SLACK, "bytes the source wrote")
        wait_echo(s, 1)  # the guess has been read and trimmed, the game goes on
        peak = s.memory_kb("VmHWM") / 1024
        print(f"128 MiB answer: {closed} bytes written, peak resident memory {peak:.0f} MB",
              flush=True)
        if not s.sanitized():
            self.assertLessEqual(peak, 300, "peak resident memory in MB")


if __name__ == "__main__":
    unittest.main(verbosity=2)
