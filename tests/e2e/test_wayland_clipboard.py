"""The clipboard game reading the Wayland clipboard from sources that answer late, slowly or
far too much (the tests' own source, wayland_source/, offering its text on weston's clipboard
before the game starts): the same limits as on X11. A late answer within the second is the
guess; a dripping one ends the read by its deadline, as an empty clipboard; the compositor going
away in the middle of a read ends the game at once, with one line and status 1; of a 128 MiB
answer at most 64 MiB is read, within bounded memory, and the game goes on with it."""

import os
import select
import subprocess
import time
import unittest

import zintra_e2e
from hostile_session import ZINTRA3, start, wait_echo
from test_clipboard_game import GREEN, YELLOW, coloured_runs
from test_memory_limits import memory_kb, sanitized
from wayland_session import WaylandSession

SOURCE = zintra_e2e.program_path("ZINTRA_WAYLAND_SOURCE")
LOST_DISPLAY = "the connection to the display was lost"
MAX_TEXT = 64 << 20  # the most that a read takes
PIPE_SLACK = 1 << 20  # what a pipe may hold beyond what the reader took


class Source:
    """wayland_source on the session's compositor, with its arguments (see its usage)."""

    def __init__(self, args, env, timeout):
        self.timeout = timeout
        self.lines = []
        # Unbuffered: select() sees every line that readline() has not taken.
        self.process = subprocess.Popen([SOURCE, *map(str, args)], env=env, bufsize=0,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.wait_for("selection")

    def wait_for(self, word):
        """The next line that starts with `word` (lines before it are kept in `lines`)."""
        deadline = time.monotonic() + self.timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.process.stdout], [], [], left)[0]:
                raise zintra_e2e.HarnessError(
                    f"the Wayland source did not say {word!r}; it said {self.lines[-5:]}")
            line = self.process.stdout.readline().decode().strip()
            if not line:
                raise zintra_e2e.HarnessError(
                    f"the Wayland source ended before {word!r}: "
                    + self.process.stderr.read().decode())
            self.lines.append(line)
            if line.startswith(word):
                return line
            if line.split()[0] in ("done", "closed"):
                raise zintra_e2e.HarnessError(f"the Wayland source said {line!r}, not {word!r}")

    def stop(self):
        zintra_e2e.stop_process(self.process, group=False)
        self.process.stdout.close()
        self.process.stderr.close()


class SourceSession(WaylandSession):
    """A Wayland session whose clipboard is offered by wayland_source: `clipboard` is its
    argument list. The source sets the selection before the game starts, so that the game's
    window is told of it when the keyboard focus comes to it."""

    def _offer_clipboard(self, args, env):
        self.source = Source(args, env, self.timeout)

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

    def at_prompt(self, *source_args, timeout=30):
        """The clipboard game at its prompt, waiting for Enter; the source's selection set."""
        s = start(self, ZINTRA3, session_class=SourceSession, clipboard=source_args,
                  timeout=timeout)
        s.wait_until(lambda: s.screenshot().pixel(8 * 26 + 3, 16 * 7 + 8) not in
                     (None, (0, 0, 0)), what="the rules screen")
        s.key("space")
        s.wait_until(lambda: s.opened_documents(), what="the editor word file to open")
        return s, s.source

    def test_a_late_answer_is_the_guess(self):
        for delay_ms in (30, 100, 500):
            with self.subTest(delay_ms=delay_ms):
                s, source = self.at_prompt("nacre", delay_ms)
                s.key("Return")
                # "nacre" against "crane": four letters in the wrong place, the last right.
                s.wait_screenshot(
                    lambda shot: [r[0] for r in coloured_runs(shot, 24)] == [YELLOW, GREEN],
                    what="the board row yellow, then green",
                    describe=lambda shot: coloured_runs(shot, 24))
                source.wait_for("done")
                s.cleanup()

    def test_a_dripping_answer_counts_as_an_empty_clipboard(self):
        # One byte every 2 ms at most, for ever: the read's one deadline, a second after it
        # asked, passes long before 64 KiB have come, and the game ends as for an empty
        # clipboard. The source, however fast it runs, cannot have written 1.5 s of its drip by
        # then.
        s, source = self.at_prompt("", 0, 1, 2, -1)
        s.key("Return")
        source.wait_for("requested")
        self.assertEqual(s.wait_exit(), 0, s.errors)
        closed = written(source.wait_for("closed"))
        print(f"dripping: {closed} bytes written before the read ended", flush=True)
        self.assertLess(closed, 750, "bytes dripped before the read ended")

    def test_the_compositor_lost_in_the_middle_of_a_read(self):
        # 64 KiB every 100 ms for ever: each chunk keeps the read going (for up to ten seconds
        # in all), so the compositor goes in the middle of it; the game notices at once.
        s, source = self.at_prompt("", 0, 64 << 10, 100, -1)
        s.key("Return")
        # The pipe holds one chunk: the second is written once the game has taken the first.
        source.wait_for(f"wrote {128 << 10}")
        s.kill_compositor()
        status = s.wait_exit()
        self.assertEqual(status, 1, f"status {status}; stderr: {s.errors}")
        self.assertEqual(len([e for e in s.errors if LOST_DISPLAY in e]), 1, s.errors)
        closed = source.wait_for("closed")
        after = len([line for line in source.lines if line.startswith("wrote")]) - 2
        print(f"compositor lost: {closed}, {after} chunks written after the first two",
              flush=True)

    def test_a_huge_answer_is_cut(self):
        s, source = self.at_prompt("", 0, 1 << 20, 0, 128 << 20, timeout=60)
        s.key("Return")
        closed = written(source.wait_for("closed"))
        self.assertLessEqual(closed, MAX_TEXT + PIPE_SLACK, "bytes the source wrote")
        wait_echo(s, 1)  # the guess has been read and trimmed, the game goes on
        peak = memory_kb(s.process.pid, "VmHWM") / 1024
        print(f"128 MiB answer: {closed} bytes written, peak resident memory {peak:.0f} MB",
              flush=True)
        if not sanitized(s.process.pid):
            self.assertLessEqual(peak, 300, "peak resident memory in MB")


if __name__ == "__main__":
    unittest.main(verbosity=2)
