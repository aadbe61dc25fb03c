"""Both games as Wayland clients (weston, nested in Xvfb; no X display for the programs): the
windowed game shows its rules, its board and a guess typed into the first box; the clipboard
game leaves its rules, opens the word file and reads SDL's Wayland clipboard, whose emptiness
ends it. (Keys only: weston's X11 backend does not pass on every pointer move it is sent.)"""

import shutil
import unittest

from hostile_session import GUI_ZINTRA, SECRET, ZINTRA3, start
from wayland_session import WaylandSession
from windowed_session import CURSOR_BAR, to_board


class WaylandTest(unittest.TestCase):
    def setUp(self):
        if shutil.which("weston") is None:
            self.fail("weston is not installed (scripts/install-deps installs it)")

    def start(self, program):
        s = start(self, program, session_class=WaylandSession)
        s.wait_until(lambda: s.screenshot().pixel(8 * 26 + 3, 16 * 7 + 8) not in
                     (None, (0, 0, 0)), what="the rules screen")
        return s

    def test_the_windowed_game_shows_its_board_and_a_typed_guess(self):
        s = start(self, GUI_ZINTRA, session_class=WaylandSession)
        to_board(s)
        s.key("Tab")
        s.type(SECRET)
        s.wait_until(lambda: s.screenshot().pixel(20 + 4 + 5 * 29, 80) == CURSOR_BAR,
                     what="five letters in the first box")

    def test_the_clipboard_game_reads_the_wayland_clipboard(self):
        s = self.start(ZINTRA3)
        s.key("space")
        s.wait_until(lambda: s.opened_documents(), what="the editor word file to open")
        s.key("Return")  # nobody offers text on the Wayland clipboard: the game ends
        self.assertEqual(s.wait_exit(), 0, s.errors)


if __name__ == "__main__":
    unittest.main(verbosity=2)
