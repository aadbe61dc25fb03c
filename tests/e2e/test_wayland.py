"""Both games as Wayland clients (weston, nested in Xvfb; no X display for the programs): the
windowed game shows its rules, its board and a guess typed into the first box; the clipboard
game leaves its rules, opens the word file and reads SDL's Wayland clipboard: a word that
another Wayland client offers there is its guess, emptiness ends it. Weston going away ends
either game as a lost X display does, with one line and status 1, whatever the program waits
for; and no start complains of missing window decorations (libdecor's plugin). (Keys only:
weston's X11 backend does not pass on every pointer move it is sent.)"""

import os
import shutil
import unittest

from game_states import (CLIPBOARD_GREEN, CLIPBOARD_YELLOW, at_prompt, at_rules, coloured_runs,
                         to_board, wait_rules, wait_typed)
from hostile_session import GUI_ZINTRA, SECRET, ZINTRA3, start
from session import LOST_DISPLAY
from wayland_session import WaylandSession


class WaylandTest(unittest.TestCase):
    def setUp(self):
        if shutil.which("weston") is None:
            self.fail("weston is not installed (scripts/install-deps installs it)")

    def start(self, program, **session_args):
        s = start(self, program, session_class=WaylandSession, **session_args)
        wait_rules(s)
        return s

    def test_the_windowed_game_shows_its_board_and_a_typed_guess(self):
        s = start(self, GUI_ZINTRA, session_class=WaylandSession)
        to_board(s)
        s.key("Tab")
        s.type(SECRET)
        wait_typed(s, 1)

    def test_the_clipboard_game_reads_the_wayland_clipboard(self):
        s = self.start(ZINTRA3)
        at_prompt(s)
        s.key("Return")  # nobody offers text on the Wayland clipboard: the game ends
        self.assertEqual(s.wait_exit(), 0, s.errors)
        self.assert_decorated(s)

    def test_the_clipboard_game_takes_a_word_offered_by_a_wayland_client(self):
        s = self.start(ZINTRA3, clipboard="nacre")
        at_prompt(s)
        s.key("Return")
        # "nacre" against "crane": four letters in the wrong place, the last in the right one.
        expected = [CLIPBOARD_YELLOW, CLIPBOARD_GREEN]
        s.wait_screenshot(
            lambda shot: [r[0] for r in coloured_runs(shot, 24)] == expected,
            what="the board row yellow, then green", describe=lambda shot: coloured_runs(shot, 24))

    def test_a_lost_compositor_ends_either_game_with_one_line(self):
        # Each state has the program thread waiting in the runtime: for a key at the rules,
        # for input in the windowed game's event loop, for Enter at the clipboard game's prompt.
        for program, state in ((GUI_ZINTRA, at_rules), (GUI_ZINTRA, to_board),
                               (ZINTRA3, at_rules), (ZINTRA3, at_prompt)):
            with self.subTest(program=os.path.basename(program or "-"), state=state.__name__):
                s = self.start(program)
                state(s)
                s.kill_compositor()
                status = s.wait_prompt_exit("the compositor's end")
                self.assertEqual(status, 1, f"status {status}; stderr: {s.errors}")
                lost = [e for e in s.errors if LOST_DISPLAY in e]
                self.assertEqual(lost, [f"{os.path.basename(program)}: {LOST_DISPLAY}"],
                                 s.errors)
                self.assert_decorated(s)
                s.cleanup()

    def assert_decorated(self, s):
        """With the output complete: SDL found libdecor's plugin, which draws the window's
        title bar and frame on a desktop (scripts/install-deps installs it)."""
        self.assertEqual([e for e in s.errors if "plugin" in e], [],
                         f"libdecor-0-plugin-1-cairo missing? stderr: {s.errors}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
